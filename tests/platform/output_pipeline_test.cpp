// The output pipeline: the same bytes and the same failure, reported at the same hand-over,
// whether its buffers are written by a thread or by the caller, and a failure that stays.
#include "platform/output_pipeline.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/input_open.h"
#include "platform/interrupts.h"
#include "support/test_files.h"

namespace trimbora::platform {
namespace {

constexpr std::size_t bytes = 1000;
constexpr std::size_t count = 3;

struct buffers {
    std::vector<unsigned char> memory = std::vector<unsigned char>(bytes * count);
    output_pipeline pipeline{memory.data(), bytes, count};
};

// Hand-over h fills its buffer with `sizes[h]` bytes of a pattern of its own.
std::vector<std::size_t> hand_over_sizes() {
    return {1000, 1, 0, 999, 1000, 437, 1000, 1000, 2, 1000, 513};
}

unsigned char pattern(std::size_t hand_over, std::size_t i) {
    return static_cast<unsigned char>(hand_over * 37 + i * 11 + 5);
}

// Hands every size over, then finishes: the failures seen, one per call (the hand-overs, then
// the finish), and what the file should hold appended to `expected`.
std::vector<const output_failure*> hand_all_over(output_pipeline& p,
                                                 std::vector<unsigned char>* expected) {
    std::vector<const output_failure*> seen;
    const std::vector<std::size_t> sizes = hand_over_sizes();
    for (std::size_t h = 0; h < sizes.size(); ++h) {
        unsigned char* at = filling_buffer(p);
        for (std::size_t i = 0; i < sizes[h]; ++i) {
            at[i] = pattern(h, i);
            if (expected) expected->push_back(pattern(h, i));
        }
        seen.push_back(hand_over(p, sizes[h]));
    }
    seen.push_back(finish_output(p));
    return seen;
}

const char* mode_name(bool threaded) {
    return threaded ? "on a thread" : "inline";
}

TEST(OutputPipeline, AThreadWritesOnlyWhereTheLibrarysAtomicWaitsWake) {
    // MinGW-w64's libstdc++ 12 has no futex: its waits can miss a wake-up.
#if defined(_WIN32) && defined(__GLIBCXX__) && __GNUC__ < 13
    EXPECT_FALSE(atomic_waits_wake);
#elif defined(__linux__)
    EXPECT_TRUE(atomic_waits_wake);
#endif
    testing::temp_dir dir;
    const int fd = open_for_writing((dir / "out").string());
    ASSERT_GE(fd, 0);
    for (const bool threaded : {false, true}) {
        buffers b;
        start_output(b.pipeline, fd, threaded);
        EXPECT_EQ(b.pipeline.threaded, threaded && atomic_waits_wake) << mode_name(threaded);
        stop_output(b.pipeline);
        EXPECT_FALSE(b.pipeline.threaded);
    }
    close_file(fd);
    // One buffer leaves nothing to fill while another is written.
    std::vector<unsigned char> memory(bytes);
    output_pipeline one(memory.data(), bytes, 1);
    start_output(one, -1, true);
    EXPECT_FALSE(one.threaded);
}

TEST(OutputPipeline, WritesTheSameBytesOnAThreadAndInline) {
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(mode_name(threaded));
        testing::temp_dir dir;
        const int fd = open_for_writing((dir / "out").string());
        ASSERT_GE(fd, 0);
        std::vector<unsigned char> expected;
        {
            buffers b;
            start_output(b.pipeline, fd, threaded);
            for (const output_failure* failure : hand_all_over(b.pipeline, &expected))
                EXPECT_EQ(failure, nullptr);
            EXPECT_FALSE(stop_output(b.pipeline));
        }
        close_file(fd);
        EXPECT_EQ(testing::read_bytes(dir / "out"), expected);
    }
}

#ifndef _WIN32
// Through a pipe as well, read by another thread as it is written.
TEST(OutputPipeline, WritesTheSameBytesToAPipeOnAThreadAndInline) {
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(mode_name(threaded));
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::vector<unsigned char> read;
        std::thread reader([&] {
            unsigned char chunk[512];
            for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;)
                read.insert(read.end(), chunk, chunk + n);
        });
        std::vector<unsigned char> expected;
        {
            buffers b;
            start_output(b.pipeline, ends[1], threaded);
            for (const output_failure* failure : hand_all_over(b.pipeline, &expected))
                EXPECT_EQ(failure, nullptr);
        }
        ::close(ends[1]);
        reader.join();
        ::close(ends[0]);
        EXPECT_EQ(read, expected);
    }
}

void ignore_signal(int) {}

// One rule for signals: a stopping one ends a write that could wait for ever, one it broke off or
// one not yet begun on a pipe, but not a regular file's; another signal's break is retried.
TEST(OutputPipeline, WriteAllStopsForAStoppingSignalOnlyWhereTheWriteCouldWait) {
    install_interrupt_handlers();
    struct sigaction other {};
    other.sa_handler = ignore_signal;  // without SA_RESTART: a blocked write returns EINTR
    ASSERT_EQ(::sigaction(SIGUSR1, &other, nullptr), 0);
    enum class when { before, while_blocked };
    struct signal_case {
        const char* about;
        int signal_number;
        when sent;
        bool pipe;
        bool all_taken;
    };
    const std::vector<unsigned char> data(256 << 10, 0x5A);
    for (const signal_case& c :
         {signal_case{"stopping, before, a file", SIGTERM, when::before, false, true},
          signal_case{"stopping, before, a pipe", SIGTERM, when::before, true, false},
          signal_case{"stopping, while blocked on a pipe", SIGINT, when::while_blocked, true,
                      false},
          signal_case{"another, while blocked on a pipe", SIGUSR1, when::while_blocked, true,
                      true}}) {
        SCOPED_TRACE(c.about);
        clear_pending_interrupt();
        testing::temp_dir dir;
        int ends[2] = {-1, -1};
        if (c.pipe) {
            ASSERT_EQ(::pipe(ends), 0);
        } else {
            ends[1] = open_for_writing((dir / "out").string());
            ASSERT_GE(ends[1], 0);
        }
        if (c.sent == when::before) ::raise(c.signal_number);
        const pthread_t writer = ::pthread_self();
        std::vector<unsigned char> read;
        std::thread other_side([&] {
            if (c.sent == when::while_blocked) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ::pthread_kill(writer, c.signal_number);
            }
            if (!c.pipe) return;
            // Drains the pipe once the writer is done or still writing, after the signal.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            unsigned char chunk[4096];
            for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;)
                read.insert(read.end(), chunk, chunk + n);
        });
        int error_number = 0;
        const std::size_t taken = write_all(ends[1], data.data(), data.size(), error_number);
        ::close(ends[1]);
        other_side.join();
        if (c.pipe) ::close(ends[0]);
        if (c.all_taken) {
            EXPECT_EQ(taken, data.size());
            EXPECT_EQ(error_number, 0);
        } else {
            EXPECT_LT(taken, data.size());
            EXPECT_EQ(error_number, EINTR);
        }
        const std::size_t arrived = c.pipe ? read.size() : testing::read_bytes(dir / "out").size();
        EXPECT_EQ(arrived, taken);
    }
    clear_pending_interrupt();
}

// Writes made to fail from `limit` bytes on, with EFBIG.
struct file_size_limit {
    rlimit saved{};
    void (*saved_handler)(int);
    explicit file_size_limit(rlim_t limit) {
        saved_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit capped = saved;
        capped.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, saved_handler);
    }
};
#endif

struct failure_case {
    const char* about;
    std::optional<std::uint64_t> limit;  // none: a descriptor open for reading only
    std::size_t failed_hand_over;
    std::size_t taken;
};

// A failure shows two hand-overs after the one that failed (the third buffer is then to be filled
// again), and from then on at every hand-over and at the finish; nothing behind it is written.
TEST(OutputPipeline, AFailedWriteIsReportedAtTheSameHandOverAndThenByEveryCall) {
    std::vector<failure_case> cases = {{"nothing writable", std::nullopt, 0, 0}};
#ifndef _WIN32
    // Hand-overs 0 to 4 hold 1000, 1, 0, 999 and 1000 bytes.
    cases.push_back({"inside the fourth hand-over", 1000 + 1 + 500, 3, 500});
    cases.push_back({"at the start of the fifth", 1000 + 1 + 999, 4, 0});
#endif
    const std::vector<std::size_t> sizes = hand_over_sizes();
    for (const failure_case& c : cases) {
        for (const bool threaded : {false, true}) {
            SCOPED_TRACE(std::string(c.about) + ", " + mode_name(threaded));
            testing::temp_dir dir;
            testing::write_text(dir / "out", "");
            int fd = -1;
            std::vector<const output_failure*> seen;
            std::optional<output_failure> first;
            buffers b;
            {
#ifndef _WIN32
                std::optional<file_size_limit> limit;
                if (c.limit) limit.emplace(*c.limit);
#endif
                fd = c.limit ? open_for_writing((dir / "out").string())
                             : open_regular_file((dir / "out").string()).descriptor;
                ASSERT_GE(fd, 0);
                start_output(b.pipeline, fd, threaded);
                seen = hand_all_over(b.pipeline, nullptr);
                EXPECT_TRUE(stop_output(b.pipeline));
            }
            close_file(fd);
            ASSERT_EQ(seen.size(), sizes.size() + 1);
            // The buffer of hand-over h is filled again at hand-over h + 2.
            for (std::size_t call = 0; call < seen.size(); ++call) {
                SCOPED_TRACE("call " + std::to_string(call));
                if (call < c.failed_hand_over + 2) {
                    EXPECT_EQ(seen[call], nullptr);
                    continue;
                }
                ASSERT_NE(seen[call], nullptr);
                EXPECT_EQ(seen[call]->buffer, c.failed_hand_over % count);
                EXPECT_EQ(seen[call]->taken, c.taken);
                EXPECT_NE(seen[call]->error_number, 0);
                if (c.limit) {
                    EXPECT_EQ(seen[call]->error_number, EFBIG);
                }
            }
            std::uint64_t size = 0;
            ASSERT_TRUE(file_size((dir / "out").string(), size));
            EXPECT_EQ(size, c.limit.value_or(0));
        }
    }
}

}  // namespace
}  // namespace trimbora::platform
