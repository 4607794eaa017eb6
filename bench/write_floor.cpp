// The floor bench/run-bench measures a conversion against: what reading its inputs and writing
// its output's size cost the kernel alone, on two threads as the converter does them. One thread
// reads every input through a buffer of 256 KiB (the converter's input buffer) and throws the
// bytes away; the other creates the output, reserves its blocks ahead where that pays (not on
// tmpfs, where a reservation zero-fills every page, as the converter decides), and writes BYTES
// bytes from one buffer of 512 KiB. No decoding, no headers: no converter can go below it.
//
//   write_floor OUTPUT BYTES INPUT...
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t read_size = 256 * 1024;
constexpr std::size_t write_size = 512 * 1024;

// Every byte of every input; false, with the name printed, on a failure.
bool read_inputs(const std::vector<std::string>& names) {
    std::vector<unsigned char> buffer(read_size);
    for (const std::string& name : names) {
        const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            std::perror(name.c_str());
            return false;
        }
        ssize_t got = 0;
        while ((got = ::read(descriptor, buffer.data(), buffer.size())) > 0) {
        }
        ::close(descriptor);
        if (got < 0) {
            std::perror(name.c_str());
            return false;
        }
    }
    return true;
}

bool reserving_pays(int descriptor) {
    struct statfs system {};
    return ::fstatfs(descriptor, &system) == 0 && system.f_type != TMPFS_MAGIC;
}

bool write_output(const std::string& name, std::uint64_t bytes) {
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        std::perror(name.c_str());
        return false;
    }
    if (reserving_pays(descriptor) && bytes > 0)
        static_cast<void>(
            ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes)));
    // Bytes that are not zero, so that the pages written from are real memory, not the kernel's
    // one page of zeros.
    std::vector<unsigned char> buffer(write_size, 0x5a);
    std::uint64_t done = 0;
    bool written = true;
    while (done < bytes) {
        const std::size_t size = bytes - done < write_size ? bytes - done : write_size;
        const ssize_t n = ::write(descriptor, buffer.data(), size);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            std::perror(name.c_str());
            written = false;
            break;
        }
        done += static_cast<std::uint64_t>(n);
    }
    return ::close(descriptor) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: write_floor OUTPUT BYTES INPUT...\n", stderr);
        return 2;
    }
    const std::string output = argv[1];
    char* end = nullptr;
    const std::uint64_t bytes = std::strtoull(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0') {
        std::fputs("write_floor: BYTES is a number of bytes\n", stderr);
        return 2;
    }
    const std::vector<std::string> inputs(argv + 3, argv + argc);
    bool read = false;
    std::thread reader([&] { read = read_inputs(inputs); });
    const bool written = write_output(output, bytes);
    reader.join();
    return read && written ? 0 : 1;
}
