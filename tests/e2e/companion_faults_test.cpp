// The companions run whole, under faults caused at an exact point of their run: a file cut
// while it is read, damaged files, signals, a file-size limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/version.h"
#include "segy/byte_numbers.h"
#include "segy/ebcdic.h"
#include "segy/segy_reader.h"
#include "support/seg2_writer.h"
#include "support/segy_builder.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

namespace fs = std::filesystem;

// Traces of the largest sample count (each about a quarter of the reader's buffer), so that a
// file is read in several preads.
std::vector<unsigned char> long_traces(std::size_t count, std::uint16_t field_record_step = 1) {
    auto file = start_segy(platform::byte_order::little, segy::ibm_format_code, 65535);
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::uint32_t> samples(65535, 0x41100000);  // IBM 1.0
        samples[i % 65535] = 0xC1200000;                        // IBM -2.0
        add_trace(file, samples,
                  {{segy::byte::trace::field_record,
                    static_cast<std::uint32_t>(1001 + i / field_record_step)},
                   {segy::byte::trace::channel, static_cast<std::uint32_t>(1 + i)},
                   {segy::byte::trace::energy_source_point, static_cast<std::uint32_t>(i / 2)}});
    }
    return file.bytes;
}

struct program {
    const char* name;
    std::string path;
    std::vector<std::string> args;  // on in.sgy, writing into the folder
};

std::vector<program> readers() {
    std::vector<program> all = {
        {"trimbora-standard", TRIMBORA_STANDARD_BINARY, {"in.sgy", "out.sgy"}},
        {"trimbora-show", TRIMBORA_SHOW_BINARY, {"in.sgy"}},
    };
#ifdef TRIMBORA_LOOK_BINARY
    all.push_back({"trimbora-look", TRIMBORA_LOOK_BINARY, {"in.sgy"}});
#endif
    return all;
}

// An input that is no regular file is refused at once with status 1, never read: a FIFO without
// a writer does not hold the program, and nothing is written.
TEST(CompanionInput, AnInputThatIsNoRegularFileIsRefusedAtOnce) {
    const struct {
        const char* about;
        std::function<void(const fs::path&)> make;
    } inputs[] = {
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
        {"the null device",
         [](const fs::path& at) {
             ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         }},
    };
    for (const program& p : readers()) {
        for (const auto& input : inputs) {
            SCOPED_TRACE(std::string(p.name) + ", " + input.about);
            temp_dir dir;
            input.make(dir / "in.sgy");
            run_options limited;
            limited.time_limit_seconds = 10;
            const run_result r = run_program(p.path, dir.path, p.args, limited);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.errors.find("in.sgy: not a regular file"), std::string::npos) << r.errors;
            EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"in.sgy"});
        }
    }
}

// Another process cuts the file while the program reads it: a message naming the file and that
// it shrank, a status of its own (not a signal), nothing left behind but the input.
TEST(CompanionFaults, AFileCutWhileItIsReadIsAReadFailure) {
    const std::vector<unsigned char> bytes = long_traces(12, 4);
    for (const program& p : readers()) {
        temp_dir dir;
        write_file(dir / "in.sgy", bytes);
        run_options options;
        // The third read of the file is the second fill of the reader's buffer: the cut falls
        // after what the first fill delivered.
        options.faults = {
            {"AT_READ", "3"},
            {"TRUNCATE", std::to_string(bytes.size() / 2) + ":" + (dir / "in.sgy").string()}};
        const run_result r = run_program(p.path, dir.path, p.args, options);
        EXPECT_EQ(r.status, 1) << p.name << ": " << r.errors;
        EXPECT_NE(r.errors.find(std::string(p.name) +
                                ": in.sgy: the file shrank while being read: it held " +
                                std::to_string(bytes.size()) + " bytes when opened"),
                  std::string::npos)
            << p.name << ": " << r.errors;
        EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"in.sgy"}) << p.name;
    }
}

struct show_case {
    const char* name;
    std::vector<unsigned char> bytes;
    int status;
    std::string err;       // the whole of standard error
    std::string out_part;  // a part of standard output ("" for none at all)
};

std::vector<show_case> show_cases() {
    auto whole = start_segy(platform::byte_order::little, segy::ibm_format_code, 65535);
    add_trace(whole, std::vector<std::uint32_t>(65535, 0x41100000),
              {{segy::byte::trace::channel, 1}});
    add_trace(whole, {0x41100000, 0x41100000}, {{segy::byte::trace::channel, 2}});
    auto extra = whole.bytes;
    extra.resize(extra.size() + 100);
    auto past_end = whole.bytes;
    past_end.resize(past_end.size() - 1);
    const std::string size = std::to_string(whole.bytes.size());
    auto not_segy = whole.bytes;
    not_segy[3224] = 8;
    const std::string p = "trimbora-show: in.sgy: ";
    return {
        {"whole", whole.bytes, 0, "", "Traces: 2, " + size + " bytes in all\n"},
        {"65535 samples unsigned", whole.bytes, 0, "", "samples per trace      65535\n"},
        {"no reel header", std::vector<unsigned char>(3000, 0), 3,
         p + "3000 bytes, too short for a SEG-Y reel header (3600 bytes)\n", ""},
        {"bytes after the last whole trace", extra, 3,
         p + "trace 3 at byte offset " + size +
             ": the file ends inside its 240-byte header (100 bytes left)\n",
         "Traces: 2, " + std::to_string(extra.size()) +
             " bytes in all (the last bytes hold no whole trace)\n"},
        {"a trace running past the end", past_end, 3,
         p + "trace 2 at byte offset " + std::to_string(3600 + 240 + 4 * 65535) +
             ": its 2 samples run past the end of the file (" + std::to_string(past_end.size()) +
             " bytes)\n",
         "Traces: 1, "},
        {"not SEG-Y", not_segy, 1,
         p + "sample format code (bytes 3225-3226: 08 00) is neither 1 (IBM) nor 5 (IEEE) in "
             "either byte order: not SEG-Y\n",
         ""},
    };
}

TEST(ShowStatus, OnlyAWholeSegyFileEndsWithZero) {
    for (const show_case& c : show_cases()) {
        temp_dir dir;
        write_file(dir / "in.sgy", c.bytes);
        const run_result r = run_program(TRIMBORA_SHOW_BINARY, dir.path, {"in.sgy"});
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.errors, c.err) << c.name;
        if (c.out_part.empty())
            EXPECT_EQ(r.output, "") << c.name;
        else
            EXPECT_NE(r.output.find(c.out_part), std::string::npos) << c.name << ":\n" << r.output;
    }
}

// Cut at a trace boundary between the pass that counts the traces and the pass that prints
// them: the second pass still sees the size the first saw, and says the file shrank.
TEST(ShowStatus, AFileCutBetweenItsPassesIsAReadFailure) {
    const std::vector<unsigned char> bytes = long_traces(12);
    temp_dir dir;
    write_file(dir / "in.sgy", bytes);
    const std::size_t six_traces = 3600 + 6 * (240 + 4 * 65535);
    run_options options;
    // Reads 1-10: the reel header, the first pass's fill of the buffer (traces 1-4) and the
    // headers of traces 5-12, read alone; 11: the second pass's first fill.
    options.faults = {{"AT_READ", "11"},
                      {"TRUNCATE", std::to_string(six_traces) + ":" + (dir / "in.sgy").string()}};
    const run_result r = run_program(TRIMBORA_SHOW_BINARY, dir.path, {"in.sgy"}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, "trimbora-show: in.sgy: the file shrank while being read: it held " +
                            std::to_string(bytes.size()) +
                            " bytes when opened and now ends before byte offset " +
                            std::to_string(six_traces) + " (trace 7)\n");
    EXPECT_NE(r.output.find("Traces: 12, "), std::string::npos) << r.output;
}

TEST(ShowStatus, PrintsSampleCountsAsUnsigned) {
    temp_dir dir;
    auto file = start_segy(platform::byte_order::big, segy::ibm_format_code, 65535);
    add_trace(file, std::vector<std::uint32_t>(65535, 0),
              {{segy::byte::trace::energy_source_point, 7}});
    write_file(dir / "in.sgy", file.bytes);
    const run_result r = run_program(TRIMBORA_SHOW_BINARY, dir.path, {"in.sgy"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("-1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" 65535 "), std::string::npos) << r.output;
}

// A rev 2 file of another program: its revision, exact interval and time basis shown, the
// extended text header and the trace header extensions passed over, every trace read whole.
TEST(ShowRev2, ShowsTheRev2FieldsAndReadsTracesPastTheExtensions) {
    auto rev1 = start_segy(platform::byte_order::big, segy::ieee_format_code, 3);
    put16(rev1, 0, 3511, 4);
    const unsigned char exact[8] = {0x40, 0x4F, 0x40, 0, 0, 0, 0, 0};  // 62.5 as an IEEE double
    std::copy_n(exact, 8, rev1.bytes.begin() + 3273 - 1);
    add_trace(rev1, {0x3F800000, 0xC0400000, 0x40000000},
              {{segy::byte::trace::energy_source_point, 7}});
    add_trace(rev1, {0x3F800000, 0x3F000000, 0x40A00000},
              {{segy::byte::trace::energy_source_point, 7}});
    add_trace(rev1, {0x41200000, 0, 0}, {{segy::byte::trace::energy_source_point, 8}});
    temp_dir dir;
    write_file(dir / "in.sgy", with_rev2_layout(rev1, 1, 2).bytes);
    const run_result r = run_program(TRIMBORA_SHOW_BINARY, dir.path, {"in.sgy"});
    EXPECT_EQ(r.status, 0) << r.errors;
    for (const char* line : {"  bytes 3501-3502 SEG-Y revision         2.1\n",
                             "  bytes 3273-3280 exact interval (us)    62.5\n",
                             "  bytes 3511-3512 time basis code        4 (UTC)\n",
                             "  bytes 3505-3506 extended text headers  1\n",
                             "  bytes 3507-3510 extra trace headers    2\n",
                             "  first trace at byte offset             6800\n", "Traces: 3, "})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << r.output;
    // The peaks of the three traces, each trace shown as the first or last of its shot.
    for (const char* peak : {"     3.0000\n", "     5.0000\n", "    10.0000\n"})
        EXPECT_NE(r.output.find(peak), std::string::npos) << peak << r.output;
}

// The text cards by their number among the standard's forty and their bytes, in an ASCII and an
// EBCDIC header: trimbora's odd cards, and an even card and the last as other writers fill them.
TEST(ShowTextCards, NamesEachCardByItsStandardNumberAndBytes) {
    const std::vector<std::pair<std::size_t, std::string>> cards = {
        {1, "CLIENT A"}, {2, "SECOND CARD"}, {3, "COMPANY B"}, {21, "NOTE C"}, {40, "LAST"}};
    const std::string want =
        "Reel header text cards (80 bytes each, the empty ones left out):\n"
        "  card  1, bytes    1-  80: CLIENT A\n"
        "  card  2, bytes   81- 160: SECOND CARD\n"
        "  card  3, bytes  161- 240: COMPANY B\n"
        "  card 21, bytes 1601-1680: NOTE C\n"
        "  card 40, bytes 3121-3200: LAST\n";
    for (const bool ebcdic : {false, true}) {
        auto file = start_segy(ebcdic ? platform::byte_order::big : platform::byte_order::little,
                               segy::ibm_format_code, 2);
        if (ebcdic) std::fill_n(file.bytes.begin(), 3200, segy::ascii_to_ebcdic(' '));
        for (const auto& [card, text] : cards)
            for (std::size_t i = 0; i < text.size(); ++i)
                file.bytes[(card - 1) * 80 + i] =
                    ebcdic ? segy::ascii_to_ebcdic(static_cast<unsigned char>(text[i]))
                           : static_cast<unsigned char>(text[i]);
        add_trace(file, {0x41100000, 0x41100000}, {{segy::byte::trace::channel, 1}});
        temp_dir dir;
        write_file(dir / "in.sgy", file.bytes);
        const run_result r = run_program(TRIMBORA_SHOW_BINARY, dir.path, {"in.sgy"});
        EXPECT_EQ(r.status, 0) << r.errors;
        const std::size_t from = r.output.find("Reel header text cards");
        const std::size_t to = r.output.find("Reel header binary part:");
        ASSERT_NE(from, std::string::npos) << r.output;
        ASSERT_NE(to, std::string::npos) << r.output;
        EXPECT_EQ(r.output.substr(from, to - from), want) << (ebcdic ? "EBCDIC" : "ASCII");
        EXPECT_NE(r.output.find(ebcdic ? "text header EBCDIC" : "text header ASCII"),
                  std::string::npos)
            << r.output;
    }
}

// A card's control bytes (a crafted file's escape sequence, line feeds) are shown as spaces, so
// that a card is one line and cannot drive the terminal; bytes from 0x80 (UTF-8) stay.
TEST(ShowTextCards, ShowsControlBytesAsSpacesAndKeepsUtf8) {
    const std::string card = "NOTE one\r\ntwo\x1b[2J\x1b]0;title\x07\x7f caf\xc3\xa9";
    auto file = start_segy(platform::byte_order::little, segy::ibm_format_code, 2);
    std::copy(card.begin(), card.end(), file.bytes.begin());
    add_trace(file, {0x41100000, 0x41100000}, {{segy::byte::trace::channel, 1}});
    temp_dir dir;
    write_file(dir / "in.sgy", file.bytes);
    const run_result r = run_program(TRIMBORA_SHOW_BINARY, dir.path, {"in.sgy"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(
        r.output.find("\n  card  1, bytes    1-  80: NOTE one  two [2J ]0;title   caf\xc3\xa9\n"
                      "Reel header binary part:\n"),
        std::string::npos)
        << r.output;
}

// Every companion answers --help and --version as trimbora does, with status 0.
TEST(CompanionCommandLine, AnswersHelpAndVersion) {
    std::vector<std::pair<std::string, std::string>> programs = {
        {"trimbora-standard", TRIMBORA_STANDARD_BINARY},
        {"trimbora-show", TRIMBORA_SHOW_BINARY},
        {"trimbora-strings", TRIMBORA_STRINGS_BINARY},
    };
#ifdef TRIMBORA_LOOK_BINARY
    programs.push_back({"trimbora-look", TRIMBORA_LOOK_BINARY});
#endif
    temp_dir dir;
    for (const auto& [name, path] : programs) {
        const run_result help = run_program(path, dir.path, {"--help"});
        EXPECT_EQ(help.status, 0) << name;
        // trimbora-strings writes "Usage:", the others "usage:".
        EXPECT_EQ(help.output.rfind("sage: " + name + " ", 1), 1u) << name << ": " << help.output;
        EXPECT_EQ(help.errors, "") << name;
        const run_result version = run_program(path, dir.path, {"--version"});
        EXPECT_EQ(version.status, 0) << name;
        EXPECT_EQ(version.output, name + " " + std::string(platform::version) + "\n") << name;
        EXPECT_EQ(version.errors, "") << name;
    }
}

// What a companion prints on standard output is what a script reads: where it cannot be written
// the program says so and ends with its failure status, never with 0.
TEST(CompanionOutput, AStandardOutputThatCannotBeWrittenIsAFailure) {
    struct full_case {
        const char* name;
        std::string path;
        std::vector<std::string> args;
        int status;
        std::string line;  // what standard error holds
    };
    std::vector<full_case> cases = {
        {"trimbora-show",
         TRIMBORA_SHOW_BINARY,
         {"in.sgy"},
         4,
         "trimbora-show: cannot write standard output: No space left on device\n"},
        {"trimbora-strings",
         TRIMBORA_STRINGS_BINARY,
         {"1001", "1"},
         3,
         "trimbora-strings: cannot write the report\n"},
    };
#ifdef TRIMBORA_LOOK_BINARY
    cases.push_back({"trimbora-look",
                     TRIMBORA_LOOK_BINARY,
                     {"in.sgy"},
                     6,
                     "trimbora-look: cannot write standard output: No space left on device\n"});
#endif
    // The help and the version too.
    cases.push_back({"trimbora-show --help",
                     TRIMBORA_SHOW_BINARY,
                     {"--help"},
                     4,
                     "trimbora-show: cannot write standard output: No space left on device\n"});
    cases.push_back({"trimbora-standard --version",
                     TRIMBORA_STANDARD_BINARY,
                     {"--version"},
                     4,
                     "trimbora-standard: cannot write standard output: No space left on device\n"});
    temp_dir dir;
    write_file(dir / "in.sgy", long_traces(2));
    // A SEG-2 file the report lists, for trimbora-strings.
    seg2_file seg2;
    seg2.traces.push_back(int16_trace({1, 2, 3}));
    write_bytes(dir / "1001.dat", build_seg2(seg2));
    for (const full_case& c : cases) {
        std::string command = "exec \"$0\"";
        for (std::size_t i = 0; i < c.args.size(); ++i)
            command += " \"$" + std::to_string(i + 1) + "\"";
        command += " > /dev/full";
        std::vector<std::string> args = {"-c", command, c.path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result r = run_program("/bin/sh", dir.path, args);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.errors.find(c.line), std::string::npos) << c.name << ": " << r.errors;
    }
}

// A program that writes a file named by its user: trimbora-standard's OUT, or trimbora-look's
// picture of record 1001 in the folder -o names. Both write into the folder "o" of the scratch
// folder.
struct writer {
    const char* name;
    std::string path;
    std::vector<std::string> args;
    std::string output;          // the file written, in "o"
    int directory_status;        // when that name is a directory
    std::string directory_line;  // a part of what is said then
    std::size_t magic_offset;    // where bytes that only what it writes holds stand
    std::string magic;
    std::string second_output;  // what it writes after `output`, in "o"
};

std::vector<writer> writers() {
    std::vector<writer> all = {
        {"trimbora-standard",
         TRIMBORA_STANDARD_BINARY,
         {"in.sgy", "o/out.sgy"},
         "out.sgy",
         2,
         "trimbora-standard: o/out.sgy is a directory; name the file to write, such as "
         "o/out.sgy/in.sgy\n",
         3224,
         std::string("\0\1", 2),  // the big-endian sample format code 1
         "out.sgy"},
    };
#ifdef TRIMBORA_LOOK_BINARY
    all.push_back({"trimbora-look",
                   TRIMBORA_LOOK_BINARY,
                   {"in.sgy", "-o", "o"},
                   "in.record-1001.png",
                   3,
                   "o/in.record-1001.png: Is a directory\n",
                   0,
                   "\x89PNG",
                   "in.record-1002.png"});
#endif
    return all;
}

bool is_temporary(const std::string& name) {
    return name.find(".part") != std::string::npos || name.find(".trimbora-") != std::string::npos;
}

void expect_no_temporary(const fs::path& dir, const std::string& what) {
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_FALSE(is_temporary(entry.path().filename().string()))
            << what << ": " << entry.path();
}

mode_t mode_of(const fs::path& path) {
    struct stat file {};
    EXPECT_EQ(lstat(path.c_str(), &file), 0) << path;
    return file.st_mode;
}

// The scratch folder of a writer's run: in.sgy (two records of long traces, 3 MiB: more than one
// of the standard copy's 2 MiB output buffers, so that it writes twice) and the folder o.
struct writer_scene {
    temp_dir dir;
    fs::path out;
    explicit writer_scene(const writer& w) {
        write_file(dir / "in.sgy", long_traces(12, 6));
        fs::create_directory(dir / "o");
        out = dir / "o" / w.output;
    }
};

struct out_kind {
    const char* name;
    std::function<void(writer_scene&)> make;
    std::function<void(const writer&, writer_scene&, const run_result&)> check;
    bool fifo_reader = false;
    bool as_nobody = false;
};

bool holds_magic(const writer& w, const std::string& text) {
    return text.size() > w.magic_offset + w.magic.size() &&
           text.substr(w.magic_offset, w.magic.size()) == w.magic;
}

void expect_written(const writer& w, const fs::path& file, const std::string& what) {
    EXPECT_TRUE(holds_magic(w, text_of(file))) << w.name << ", " << what;
}

std::vector<out_kind> out_kinds() {
    return {
        {"new", [](writer_scene&) {},
         [](const writer& w, writer_scene& s, const run_result& r) {
             EXPECT_EQ(r.status, 0) << r.errors;
             EXPECT_TRUE(S_ISREG(mode_of(s.out)));
             expect_written(w, s.out, "new");
         }},
        {"existing regular, mode 600",
         [](writer_scene& s) {
             write_text(s.out, "old");
             fs::permissions(s.out, fs::perms::owner_read | fs::perms::owner_write);
         },
         [](const writer& w, writer_scene& s, const run_result& r) {
             EXPECT_EQ(r.status, 0) << r.errors;
             EXPECT_EQ(mode_of(s.out) & 07777, 0600u);
             expect_written(w, s.out, "mode 600");
         }},
        {"symbolic link",
         [](writer_scene& s) {
             write_text(s.dir / "target", "old");
             fs::create_symlink("../target", s.out);
         },
         [](const writer& w, writer_scene& s, const run_result& r) {
             EXPECT_EQ(r.status, 0) << r.errors;
             EXPECT_TRUE(fs::is_symlink(s.out));
             expect_written(w, s.dir / "target", "link");
         }},
        {"dangling link", [](writer_scene& s) { fs::create_symlink("../target", s.out); },
         [](const writer& w, writer_scene& s, const run_result& r) {
             EXPECT_EQ(r.status, 0) << r.errors;
             EXPECT_TRUE(fs::is_symlink(s.out));
             expect_written(w, s.dir / "target", "dangling link");
         }},
        {"device",
         [](writer_scene& s) {
             // The null device's numbers, made in the scratch folder (the test runs as root).
             ASSERT_EQ(mknod(s.out.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         },
         [](const writer&, writer_scene& s, const run_result& r) {
             EXPECT_EQ(r.status, 0) << r.errors;
             EXPECT_TRUE(S_ISCHR(mode_of(s.out)));
         }},
        {"FIFO", [](writer_scene& s) { ASSERT_EQ(mkfifo(s.out.c_str(), 0666), 0); },
         [](const writer&, writer_scene& s, const run_result& r) {
             EXPECT_EQ(r.status, 0) << r.errors;
             EXPECT_TRUE(S_ISFIFO(mode_of(s.out)));
         },
         true},
        {"directory", [](writer_scene& s) { fs::create_directory(s.out); },
         [](const writer& w, writer_scene& s, const run_result& r) {
             EXPECT_EQ(r.status, w.directory_status);
             EXPECT_NE(r.errors.find(w.directory_line), std::string::npos) << r.errors;
             EXPECT_TRUE(fs::is_directory(s.out));
             EXPECT_TRUE(fs::is_empty(s.out));
         }},
        {"read-only folder",
         [](writer_scene& s) {
             fs::permissions(s.dir.path, fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
             fs::permissions(s.dir / "in.sgy", fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
             fs::permissions(s.dir / "o", fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
         },
         [](const writer&, writer_scene& s, const run_result& r) {
             EXPECT_EQ(r.status, 3);
             EXPECT_NE(r.errors.find("cannot write o/"), std::string::npos) << r.errors;
             EXPECT_NE(r.errors.find(": Permission denied"), std::string::npos) << r.errors;
             EXPECT_TRUE(fs::is_empty(s.dir / "o"));
         },
         false, true},
    };
}

// What each kind of OUT becomes: only a regular file (or a link's target) is replaced, keeping
// its mode; a device or FIFO is written in place; a directory is refused; nothing temporary is
// left.
TEST(CompanionOutput, WritesEachKindOfOutAsItsKindAllows) {
    for (const writer& w : writers()) {
        for (const out_kind& k : out_kinds()) {
            SCOPED_TRACE(std::string(w.name) + ", " + k.name);
            writer_scene s(w);
            k.make(s);
            std::string from_fifo;
            std::thread reader;
            if (k.fifo_reader) reader = std::thread([&] { from_fifo = text_of(s.out); });
            run_options options;
            if (k.as_nobody) options.user = 65534;
            const run_result r = run_program(w.path, s.dir.path, w.args, options);
            if (reader.joinable()) {
                reader.join();
                EXPECT_TRUE(holds_magic(w, from_fifo));
            }
            k.check(w, s, r);
            expect_no_temporary(s.dir.path, k.name);
        }
    }
}

// Every stopping signal, arriving while the output is written: the temporary removed, OUT as it
// was, one line saying so, the end by the signal itself. trimbora-look keeps the picture it
// finished before.
TEST(CompanionOutput, AStoppingSignalLeavesOutAsItWas) {
    for (const writer& w : writers()) {
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
            const std::string signal = sigabbrev_np(signal_number);
            SCOPED_TRACE(std::string(w.name) + ", SIG" + signal);
            writer_scene s(w);
            const fs::path out = s.dir / "o" / w.second_output;
            write_text(out, "old");
            run_options options;
            const bool look = std::string(w.name) == "trimbora-look";
            // The standard copy's second write; the second picture's temporary.
            options.faults = {{look ? "AT_CREATE" : "AT_WRITE", "2"},
                              {"SIGNAL", std::to_string(signal_number)}};
            const run_result r = run_program(w.path, s.dir.path, w.args, options);
            EXPECT_EQ(r.status, 128 + signal_number) << r.errors;
            EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
            EXPECT_NE(r.errors.find("stopped by SIG" + signal), std::string::npos) << r.errors;
            EXPECT_TRUE(text_of(out) == "old");
            expect_no_temporary(s.dir.path, signal);
            if (look) {
                EXPECT_EQ(r.output, "o/in.record-1001.png\n");
                expect_written(w, s.out, "the picture finished before");
            }
        }
    }
}

// OUT's name taken by a folder while the output is written: the rename fails, and the line names
// the temporary, which is left holding the whole output.
TEST(CompanionOutput, AFailedRenameKeepsTheTemporaryItNames) {
    for (const writer& w : writers()) {
        SCOPED_TRACE(w.name);
        writer_scene s(w);
        run_options options;
        options.faults = {{"AT_WRITE", "1"}, {"FOLDER", "o/" + w.output}};
        const run_result r = run_program(w.path, s.dir.path, w.args, options);
        EXPECT_NE(r.status, 0);
        const std::string said = "cannot rename ";
        const std::size_t from = r.errors.find(said);
        ASSERT_NE(from, std::string::npos) << r.errors;
        const std::size_t start = from + said.size();
        const std::string kept = r.errors.substr(start, r.errors.find(" to ", start) - start);
        EXPECT_TRUE(is_temporary(kept)) << r.errors;
        ASSERT_TRUE(fs::exists(s.dir / kept)) << r.errors;
        EXPECT_NE(r.errors.find(" to o/" + w.output + ": Is a directory"), std::string::npos)
            << r.errors;
        expect_written(w, s.dir / kept, "the temporary the line names");
    }
}

// A write blocked on a FIFO whose reader reads nothing still ends on a signal: no hang, the
// line, the end by the signal.
TEST(CompanionOutput, ASignalEndsAWriteBlockedOnAFifo) {
    const writer w = writers().front();  // trimbora-standard: its copy far exceeds a pipe's room
    writer_scene s(w);
    ASSERT_EQ(mkfifo(s.out.c_str(), 0666), 0);
    const int idle_reader = open(s.out.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(idle_reader, 0);
    run_options options;
    options.faults = {{"AT_WRITE", "1"}, {"SIGNAL", std::to_string(SIGTERM)}, {"AFTER_MS", "300"}};
    const run_result r = run_program(w.path, s.dir.path, w.args, options);
    close(idle_reader);
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.errors;
    EXPECT_EQ(r.errors,
              "trimbora-standard: stopped by SIGTERM; no copy made, o/out.sgy is as it was\n");
    EXPECT_TRUE(S_ISFIFO(mode_of(s.out)));
}

// A file-size limit (ulimit -f) with SIGXFSZ at its default: the program ignores it and says
// the write failed, with the system's reason; OUT as it was, nothing temporary left.
TEST(CompanionOutput, AFileSizeLimitIsAWriteFailure) {
    for (const writer& w : writers()) {
        SCOPED_TRACE(w.name);
        writer_scene s(w);
        write_text(s.out, "old");
        run_options options;
        options.file_size_limit = 1000;  // SIGXFSZ at its default: the program must ignore it
        const run_result r = run_program(w.path, s.dir.path, w.args, options);
        EXPECT_EQ(r.status, 3) << r.errors;
        EXPECT_NE(r.errors.find("cannot write o/"), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(": File too large"), std::string::npos) << r.errors;
        EXPECT_TRUE(text_of(s.out) == "old");
        expect_no_temporary(s.dir.path, "limit");
    }
}

}  // namespace
}  // namespace trimbora::testing
