// The buffered output at its boundaries: outputs of several times the buffer, and a write that
// fails at each kind of record, made to fail where chosen by a file-size limit.
#include "segy/output_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/output_pipeline.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::segy {
namespace {

// An output with buffers of `capacity` bytes, as small as a test needs, followed by guard bytes
// that must stay as they are. With more than one buffer, a regular file's full buffers are
// written by the output's own thread while the next one fills.
struct small_output {
    static constexpr std::size_t guard = 64;
    std::vector<unsigned char> buffer;
    std::vector<record_mark> marks;
    output_file out;
    explicit small_output(std::size_t capacity, std::size_t buffers = 1)
        : buffer(buffers * capacity + guard, 0xEE),
          marks(buffers * marks_needed(capacity)),
          out(buffer.data(), capacity, marks.data(), buffers) {}
    bool guard_intact() const {
        return std::all_of(buffer.end() - guard, buffer.end(),
                           [](unsigned char b) { return b == 0xEE; });
    }
};

reel_header patterned_reel() {
    reel_header reel;
    for (std::size_t i = 0; i < reel.bytes.size(); ++i)
        reel.bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return reel;
}

trace_header header_of(std::uint32_t trace) {
    trace_header header;
    for (std::size_t i = 0; i < header.bytes.size(); ++i)
        header.bytes[i] = static_cast<unsigned char>(trace * 31 + i);
    return header;
}

std::vector<std::uint32_t> samples_of(std::uint32_t trace, std::uint32_t count) {
    std::vector<std::uint32_t> samples(count);
    for (std::uint32_t i = 0; i < count; ++i)
        samples[i] = 0x01020304u * (trace + 1) + i;
    return samples;
}

void append_le(std::vector<unsigned char>& bytes, std::uint32_t word) {
    for (int b = 0; b < 4; ++b)
        bytes.push_back(static_cast<unsigned char>(word >> (8 * b)));
}

// Sample counts of 0 to 120, in an order that makes records end before, on and a few bytes past
// the buffer's end.
std::vector<std::uint32_t> sample_counts(std::size_t traces) {
    std::vector<std::uint32_t> counts;
    std::uint32_t x = 7;
    for (std::size_t t = 0; t < traces; ++t) {
        x = x * 1103515245u + 12345u;
        counts.push_back(((x & 0x7FFFFFFFu) >> 16) % 121);
    }
    return counts;
}

TEST(OutputFile, OutputsOfSeveralBuffersAreWrittenByteForByte) {
    for (const std::size_t capacity : {std::size_t{1024}, std::size_t{1500}, std::size_t{4096}}) {
        for (const bool through_slots : {false, true}) {
            for (const std::size_t buffers : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
                SCOPED_TRACE(std::to_string(capacity) + (through_slots ? " slots, " : " copies, ") +
                             std::to_string(buffers) + " buffers");
                testing::temp_dir dir;
                small_output o(capacity, buffers);
                ASSERT_TRUE(open_output(o.out, (dir / "out.sgy").string()));
                std::vector<unsigned char> expected;
                const reel_header reel = patterned_reel();
                write_reel_header(o.out, reel);
                expected.insert(expected.end(), reel.bytes.begin(), reel.bytes.end());
                const std::vector<std::uint32_t> counts = sample_counts(300);
                for (std::uint32_t t = 0; t < counts.size(); ++t) {
                    const std::uint32_t count = counts[t];
                    std::vector<std::uint32_t> samples = samples_of(t, count);
                    const trace_header header = header_of(t);
                    expected.insert(expected.end(), header.bytes.begin(), header.bytes.end());
                    for (std::uint32_t s : samples)
                        append_le(expected, s);
                    std::uint32_t* place = samples.data();
                    if (through_slots) {
                        if (std::uint32_t* slot = samples_slot(o.out, count)) {
                            // Directly behind where the header will go, so nothing is copied.
                            ASSERT_EQ(reinterpret_cast<unsigned char*>(slot),
                                      o.out.buffer + o.out.used + trace_header::byte_count);
                            std::memcpy(slot, samples.data(), samples.size() * 4);
                            place = slot;
                        }
                    }
                    write_trace(o.out, header, place, count);
                }
                ASSERT_TRUE(close_output(o.out));
                EXPECT_EQ(testing::read_bytes(dir / "out.sgy"), expected);
                EXPECT_TRUE(o.guard_intact());
                EXPECT_FALSE(o.out.pipeline.threaded);  // joined once closed
            }
        }
    }
}

// A limit on a file's size is POSIX's; the Windows build meets its write failures on a full
// drive instead (tests/windows).
#ifndef _WIN32
// Writes made to fail from `limit` bytes on: SIGXFSZ is ignored, so the write that crosses the
// limit writes up to it and the next one fails with EFBIG ("File too large").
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

struct failure_case {
    const char* about;
    rlim_t limit;
    record_kind record;
    std::uint64_t trace_number;
};

class WriteFailureTest : public ::testing::TestWithParam<failure_case> {};

// Three traces of 100 samples: the reel header ends at 3600, trace t's header at
// 3600 + 640 t + 240 and its samples at 3600 + 640 (t + 1). The buffer holds all three traces,
// so every failure past the reel header shows only at the final flush.
TEST_P(WriteFailureTest, NamesTheRecordHoldingTheFirstByteNotWritten) {
    const failure_case& c = GetParam();
    for (const std::size_t buffers : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(buffers == 1 ? "written in turn" : "written by the output's thread");
        testing::temp_dir dir;
        small_output o(4096, buffers);
        ASSERT_TRUE(open_output(o.out, (dir / "out.sgy").string()));
        std::optional<write_error> failure;
        {
            const file_size_limit limit(c.limit);
            try {
                write_reel_header(o.out, patterned_reel());
                for (std::uint32_t t = 0; t < 3; ++t) {
                    std::vector<std::uint32_t> samples = samples_of(t, 100);
                    write_trace(o.out, header_of(t), samples.data(), 100);
                }
                close_output(o.out);
            } catch (const write_error& error) {
                failure = error;
            }
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->record, c.record);
        EXPECT_EQ(failure->trace_number, c.trace_number);
        EXPECT_EQ(failure->error_number, EFBIG);
        EXPECT_EQ(std::filesystem::file_size(dir / "out.sgy"), c.limit);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, WriteFailureTest,
    ::testing::Values(
        failure_case{"nothing taken", 0, record_kind::reel_header, 0},
        failure_case{"inside the reel header", 1800, record_kind::reel_header, 0},
        failure_case{"at the end of the reel header", 3600, record_kind::trace_header, 1},
        failure_case{"inside a trace header", 3600 + 640 + 17, record_kind::trace_header, 2},
        failure_case{"at the first sample", 3600 + 240, record_kind::samples, 1},
        failure_case{"at a trace's last sample", 3600 + 640 * 3 - 1, record_kind::samples, 3},
        failure_case{"on the boundary of two traces", 3600 + 640 * 2, record_kind::trace_header,
                     3}),
    [](const auto& info) {
        std::string name = info.param.about;
        for (char& ch : name)
            if (ch == ' ' || ch == '\'') ch = '_';
        return name;
    });

TEST(OutputFile, AFailureWhileMakingRoomNamesAnEarlierRecord) {
    // A buffer of two traces: the third's append hands the first two over, which fails in the
    // first trace's samples.
    testing::temp_dir dir;
    small_output o(1280);
    ASSERT_TRUE(open_output(o.out, (dir / "out.sgy").string()));
    const file_size_limit limit(3600 + 300);
    write_reel_header(o.out, patterned_reel());
    for (std::uint32_t t = 0; t < 2; ++t) {
        std::vector<std::uint32_t> samples = samples_of(t, 100);
        write_trace(o.out, header_of(t), samples.data(), 100);
    }
    std::vector<std::uint32_t> samples = samples_of(2, 100);
    try {
        write_trace(o.out, header_of(2), samples.data(), 100);
        FAIL() << "written";
    } catch (const write_error& error) {
        EXPECT_EQ(error.record, record_kind::samples);
        EXPECT_EQ(error.trace_number, 1u);
    }
}

// With the output's thread, and as well without one, a failed write is reported when its buffer is
// to be filled again (of three buffers, two hand-overs later: the seventh trace's append here),
// however fast the thread was, or at the flush, and names the same record; nothing gathered after
// it reaches the file, also when the output is given up before the failure was reported. A buffer
// holds two traces: the third trace's append hands the first two over. Pausing after each trace
// leaves the thread time to fail before the next hand-over, which must not report it sooner.
TEST(OutputFile, AFailureInTheWritersThreadIsReportedLaterForTheSameRecord) {
    enum class report { at_once, never };
    struct writer_case {
        std::uint32_t traces;
        bool closed;
        bool paused;
        report reported;
    };
    for (const writer_case c :
         {writer_case{7, false, false, report::at_once},
          writer_case{7, false, true, report::at_once}, writer_case{6, false, true, report::never},
          writer_case{3, true, false, report::at_once},
          writer_case{3, false, true, report::never}}) {
        SCOPED_TRACE(std::to_string(c.traces) + (c.closed ? " traces, closed" : " traces") +
                     (c.paused ? ", paused" : ""));
        testing::temp_dir dir;
        std::optional<write_error> failure;
        {
            // Set before the output and lifted once the failure is reported, while the output
            // still holds what was gathered after it, so that anything of that written would show.
            std::optional<file_size_limit> limit(std::in_place, 3600 + 300);
            small_output o(1280, 3);
            ASSERT_TRUE(open_output(o.out, (dir / "out.sgy").string()));
            ASSERT_EQ(o.out.pipeline.threaded, platform::atomic_waits_wake);
            write_reel_header(o.out, patterned_reel());
            try {
                for (std::uint32_t t = 0; t < c.traces; ++t) {
                    std::vector<std::uint32_t> samples = samples_of(t, 100);
                    write_trace(o.out, header_of(t), samples.data(), 100);
                    if (c.paused) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                if (c.closed) close_output(o.out);
            } catch (const write_error& error) {
                failure = error;
            }
            if (failure) limit.reset();
        }
        ASSERT_EQ(failure.has_value(), c.reported == report::at_once);
        if (failure) {
            EXPECT_EQ(failure->record, record_kind::samples);
            EXPECT_EQ(failure->trace_number, 1u);
            EXPECT_EQ(failure->error_number, EFBIG);
        }
        EXPECT_EQ(std::filesystem::file_size(dir / "out.sgy"), 3600u + 300u);
    }
}

// A pipe whose reader took the reel header and left refuses every byte after it; a regular file
// limited to the reel header does the same. Either way, on a thread or written in turn, the
// failure shows at the seventh trace's append (three buffers of two traces), names the first
// trace's header, and is reported again by every later write and by the close.
TEST(OutputFile, AFailureShowsAtTheSameRecordOnAFileAndAPipeAndStays) {
    const auto saved_pipe_handler = std::signal(SIGPIPE, SIG_IGN);
    for (const bool pipe : {false, true}) {
        for (const std::size_t buffers : {std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(std::string(pipe ? "a pipe, " : "a file, ") + std::to_string(buffers) +
                         " buffers");
            testing::temp_dir dir;
            std::optional<file_size_limit> limit;
            small_output o(1280, buffers);
            int ends[2] = {-1, -1};
            if (pipe) {
                ASSERT_EQ(::pipe(ends), 0);
                attach_output(o.out, ends[1], "out.sgy");
            } else {
                limit.emplace(3600);
                ASSERT_TRUE(open_output(o.out, (dir / "out.sgy").string()));
            }
            write_reel_header(o.out, patterned_reel());
            if (pipe) {
                std::vector<unsigned char> reel(3600);
                ASSERT_EQ(::read(ends[0], reel.data(), reel.size()), 3600);
                ::close(ends[0]);
            }
            std::vector<std::uint32_t> failed_at;
            std::vector<write_error> failures;
            for (std::uint32_t t = 0; t < 9; ++t) {
                std::vector<std::uint32_t> samples = samples_of(t, 100);
                try {
                    write_trace(o.out, header_of(t), samples.data(), 100);
                } catch (const write_error& error) {
                    failed_at.push_back(t);
                    failures.push_back(error);
                }
            }
            try {
                close_output(o.out);
            } catch (const write_error& error) {
                failed_at.push_back(9);
                failures.push_back(error);
            }
            const std::uint32_t first = buffers == 1 ? 2 : 6;
            std::vector<std::uint32_t> expected_at;
            for (std::uint32_t t = first; t <= 9; ++t)
                expected_at.push_back(t);
            EXPECT_EQ(failed_at, expected_at);
            for (const write_error& error : failures) {
                EXPECT_EQ(error.record, record_kind::trace_header);
                EXPECT_EQ(error.trace_number, 1u);
                EXPECT_EQ(error.error_number, pipe ? EPIPE : EFBIG);
            }
            if (!pipe) {
                EXPECT_EQ(std::filesystem::file_size(dir / "out.sgy"), 3600u);
            }
        }
    }
    std::signal(SIGPIPE, saved_pipe_handler);
}

// A regular output takes its blocks well ahead of its writes; whether it is closed or left by a
// run that stops, nothing of that stays allocated beyond its end.
TEST(OutputFile, HoldsNoBlocksBeyondItsEndOnceClosedOrLeft) {
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "left without closing");
        testing::temp_dir dir;
        {
            small_output o(4096);
            ASSERT_TRUE(open_output(o.out, (dir / "out.sgy").string()));
            write_reel_header(o.out, patterned_reel());
            for (std::uint32_t t = 0; t < 20; ++t) {
                std::vector<std::uint32_t> samples = samples_of(t, 500);
                write_trace(o.out, header_of(t), samples.data(), 500);
            }
            if (closed) {
                ASSERT_TRUE(close_output(o.out));
            }
        }
        struct stat status {};
        ASSERT_EQ(::stat((dir / "out.sgy").c_str(), &status), 0);
        EXPECT_EQ(status.st_size, 3600 + 20 * (240 + 500 * 4));
        // Whole blocks, and perhaps one more of the file system's own.
        EXPECT_LE(status.st_blocks * 512, status.st_size + 2 * status.st_blksize);
    }
}

#endif

TEST(OutputFile, AnExistingFileKeepsItsBytesUntilTheReelHeaderIsWritten) {
    testing::temp_dir dir;
    const std::vector<unsigned char> old(10000, 0x77);
    testing::write_bytes(dir / "out.sgy", old);
    {
        small_output o(4096);
        ASSERT_TRUE(open_output(o.out, (dir / "out.sgy").string()));
        ASSERT_TRUE(close_output(o.out));
    }
    EXPECT_EQ(testing::read_bytes(dir / "out.sgy"), old);
    small_output o(4096);
    ASSERT_TRUE(open_output(o.out, (dir / "out.sgy").string()));
    write_reel_header(o.out, patterned_reel());
    ASSERT_TRUE(close_output(o.out));
    EXPECT_EQ(std::filesystem::file_size(dir / "out.sgy"), 3600u);
}

TEST(OutputFile, OpenAndCloseFailuresCarryTheSystemsReason) {
    testing::temp_dir dir;
    small_output o(4096);
    EXPECT_FALSE(open_output(o.out, dir.path.string()));  // a directory
#ifdef _WIN32
    EXPECT_EQ(o.out.error_number, EACCES);  // Windows' C library's word for a folder
#else
    EXPECT_EQ(o.out.error_number, EISDIR);
#endif

    small_output c(4096);
    ASSERT_TRUE(open_output(c.out, (dir / "out.sgy").string()));
    platform::close_file(c.out.descriptor);  // closed behind its back: closing it again fails
    EXPECT_FALSE(close_output(c.out));
    EXPECT_EQ(c.out.error_number, EBADF);
}

}  // namespace
}  // namespace trimbora::segy
