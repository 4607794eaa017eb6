// trimbora-line --watch --once on folders as a recorder may leave them: what it takes, what it
// says of files that never became whole, of numbers skipped or repeated and of files renamed
// after they were taken, and its status. Runs on every system the programs are built for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef _WIN32
// The expected texts are compared whole with what the program prints, so the folder in them needs
// the separator each system uses. It must be defined above once_cases, whose strings are built
// from it: objects in one file are initialised in the order they are defined.
const std::string out_folder = "out\\";
#else
const std::string out_folder = "out/";
#endif

// Builds a SEG-2 file in memory with three channels of 200 samples. Channels count from 1, so a
// dead_channel of 0 matches none and leaves all three live. Different values shift the pattern, so
// shots differ in their bytes as well as in their names.
std::vector<unsigned char> shot_bytes(int value, int dead_channel = 0,
                                      const std::string& interval = "0.001") {
    testing::seg2_file file;
    file.strings = {"SAMPLE_INTERVAL " + interval};
    for (int channel = 1; channel <= 3; ++channel) {
        std::vector<std::int32_t> values(200);
        // Samples run from -50 to 50. With value 1 and channel 2, sample 0 is 2 % 101 - 50 = -48
        // and sample 3 is 113 % 101 - 50 = -38. The remainder is taken unsigned and cast before 50
        // is subtracted, which is what lets the result go below zero.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = channel == dead_channel
                            ? 0
                            : static_cast<std::int32_t>((i * 37 + value * channel) % 101) - 50;
        file.traces.push_back(testing::int32_trace(values));
        file.traces.back().strings = {"CHANNEL_NUMBER " + std::to_string(channel)};
    }
    return testing::build_seg2(file);
}

// Keeps the default sample interval, so shots written through it agree on it; a case that needs
// another interval calls shot_bytes itself.
void put(const fs::path& path, int value, int dead_channel = 0) {
    testing::write_bytes(path, shot_bytes(value, dead_channel));
}

struct once_case {
    const char* name;
    // Both functions get the line folder, already made; the output folder is its sibling and is
    // reached through parent_path().
    std::function<void(const fs::path&)> fill;   // the folder before the watch
    // Left empty, the case is a single watch. When given, the first watch has to end with status 0
    // before this runs.
    std::function<void(const fs::path&)> after;  // then, when given, before a second watch
    // Exit status of the last watch. In the cases below it is 1 where a shot file is refused,
    // while a gap, a repeated number, a QC flag or a file left out as not SEG-2 still gives 0.
    int status;
    std::string said;             // the (last) watch's standard output
    bool as_line_writes = false;  // the outputs are trimbora-line's of the same folder
};

// The whole standard output is compared, so the order of the lines counts as much as their words,
// and a change to any message of the watch has to be made here too.
const once_case once_cases[] = {
    {"a file that stays cut short is left",
     [](const fs::path& d) {
         put(d / "1001.dat", 1);
         std::vector<unsigned char> cut = shot_bytes(2);
         // Only the tail is lost: the file still starts as SEG-2, so it is judged by its blocks
         // and not left out like a text file. The whole shot beside it is taken all the same.
         cut.resize(cut.size() - 10);
         testing::write_bytes(d / "1002.dat", cut);
     },
     {},
     1,
     "1001.dat: shot 1, FFID 1001, 3 traces to " + out_folder +
         "1001.sgy; QC clean\n"
         "1002.dat: its blocks point past its end: not taken\n"
         "watched: 1 files taken, 3 traces\n"},
    {"numbers skipped and repeated are said",
     [](const fs::path& d) {
         put(d / "1001.dat", 1);
         put(d / "1003.dat", 3);
         // The same number as 1003.dat under another extension, with other samples. The repeat is
         // reported but the file is still taken, which makes 3 files and 9 traces.
         put(d / "1003.sg2", 4);
     },
     {},
     0,
     "1001.dat: shot 1, FFID 1, 3 traces to " + out_folder +
         "1001.sgy; QC clean\n"
         "gap: no file numbered 1002 before 1003.dat\n"
         "1003.dat: shot 2, FFID 2, 3 traces to " +
         out_folder +
         "1001.sgy; QC clean\n"
         "1003.sg2: shot number 1003 again, after 1003.dat\n"
         "1003.sg2: shot 3, FFID 3, 3 traces to " +
         out_folder +
         "1001.sgy; QC clean\n"
         "watched: 3 files taken, 9 traces\n",
     true},
    {"a file renamed after it was taken is not taken again",
     [](const fs::path& d) {
         put(d / "1001.dat", 1);
         put(d / "1002.dat", 2);
     },
     [](const fs::path& d) {
         // The bytes stay the same and only the name changes, so a second watch that knew files by
         // name alone would take this shot twice. The shot count goes on at 3 for 1003.dat,
         // although that is now the second name in the folder.
         fs::rename(d / "1002.dat", d / "spare.dat");
         put(d / "1003.dat", 3);
     },
     0,
     "going on in " + out_folder +
         "1001.sgy after 2 files taken before\n"
         "1003.dat: shot 3, FFID 2, 3 traces to " +
         out_folder +
         "1001.sgy; QC clean\n"
         "spare.dat: 1002.dat renamed, taken before: not taken again\n"
         "watched: 1 files taken, 3 traces\n"},
    {"a channel dead in every shot is one fault of the line, said once",
     [](const fs::path& d) {
         // The first shot is flagged by itself. From the second on, the dead channel is a fault of
         // the line, so those shots read clean and the fault is said once.
         put(d / "1001.dat", 1, 2);
         put(d / "1002.dat", 2, 2);
         put(d / "1003.dat", 3, 2);
         // All three channels live: this shot is what ends the line fault and brings out the
         // closing message.
         put(d / "1004.dat", 4);
     },
     {},
     0,
     "1001.dat: shot 1, FFID 1001, 3 traces to " + out_folder +
         "1001.sgy; QC flagged: dead 2\n"
         "1002.dat: shot 2, FFID 1002, 3 traces to " +
         out_folder +
         "1001.sgy; QC clean\n"
         "line fault: channel 2 dead in every shot so far\n"
         "1003.dat: shot 3, FFID 1003, 3 traces to " +
         out_folder +
         "1001.sgy; QC clean\n"
         "1004.dat: shot 4, FFID 1004, 3 traces to " +
         out_folder +
         "1001.sgy; QC clean\n"
         "channel 2 no longer dead in every shot\n"
         "watched: 4 files taken, 12 traces\n",
     true},
    {"a recording whose output name is taken is not taken",
     [](const fs::path& d) {
         testing::write_bytes(d / "shot.1.dat", shot_bytes(1));
         // Half the first file's sample interval makes this another recording, yet its output name
         // comes out as shot.sgy too. The expected result is a refusal that leaves the first
         // output holding its own shot.
         testing::write_bytes(d / "shot.2.dat", shot_bytes(2, 0, "0.0005"));
     },
     {},
     1,
     "shot.1.dat: shot 1, FFID 1, 3 traces to " + out_folder +
         "shot.sgy; QC clean\n"
         "shot.2.dat: its recording would be written to " +
         out_folder +
         "shot.sgy, which holds an earlier one: not taken\n"
         "watched: 1 files taken, 3 traces\n"},
    {"an output a crash left with part of a shot goes on from its last whole shot",
     [](const fs::path& d) {
         put(d / "1001.dat", 1);
         put(d / "1002.dat", 2);
     },
     [](const fs::path& d) {
         // What a watch killed while writing a long third shot leaves: its first bytes, and none
         // of it in the taken list.
         const std::vector<unsigned char> part(10000, 0x5A);
         std::vector<unsigned char> output =
             testing::read_bytes(d.parent_path() / "out" / "1001.sgy");
         // 10000 bytes is longer than the shot that follows: with four-byte samples, three traces
         // of 240 + 800 bytes make 3120. Merely writing over the tail would leave some of these
         // bytes behind, and the comparison with trimbora-line's own output would show them.
         output.insert(output.end(), part.begin(), part.end());
         testing::write_bytes(d.parent_path() / "out" / "1001.sgy", output);
         put(d / "1003.dat", 3);
     },
     0,
     "going on in " + out_folder +
         "1001.sgy after 2 files taken before\n"
         "1003.dat: shot 3, FFID 1003, 3 traces to " +
         out_folder +
         "1001.sgy; QC clean\n"
         "watched: 1 files taken, 3 traces\n",
     true},
    {"a file that is not SEG-2 is said once and left",
     [](const fs::path& d) {
         // Its line comes first in the expected output although 1001.dat sorts before it by name.
         testing::write_text(d / "notes.txt", "line 7, spread 2\n");
         put(d / "1001.dat", 1);
     },
     {},
     0,
     "Left out: notes.txt: not SEG-2 (its first bytes are not 55 3A or 3A 55)\n"
     "1001.dat: shot 1, FFID 1001, 3 traces to " +
         out_folder +
         "1001.sgy; QC clean\n"
         "watched: 1 files taken, 3 traces\n",
     true},
};

// Instantiated below with a prefix, so its cases run as Folders/WatchOnce and stay a separate
// suite from the plain TEST(WatchOnce, ...) tests further down.
class WatchOnce : public ::testing::TestWithParam<once_case> {};

// Runs in the temporary folder with relative paths, which is why the messages read out/1001.sgy.
// Calling it again on the same folder goes on from what the previous watch left there.
testing::run_result watch_once(const testing::temp_dir& dir) {
    return testing::run_program(TRIMBORA_LINE_BINARY, dir.path,
                                {"--watch", "--once", "--settle", "0.2", "-o", "out", "line"});
}

TEST_P(WatchOnce, TakesWhatIsWholeAndSaysTheRest) {
    const once_case& c = GetParam();
    testing::temp_dir dir;
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    fs::create_directories(dir / "line");
    c.fill(dir / "line");
    testing::run_result run = watch_once(dir);
    // An empty std::function tests false. The assertion stops the test if the first watch failed,
    // since the second would then start from the wrong state; run is overwritten, so only the last
    // watch is judged below.
    if (c.after) {
        ASSERT_EQ(run.status, 0) << run.output;
        c.after(dir / "line");
        run = watch_once(dir);
    }
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, c.said);
    if (!c.as_line_writes) return;
    // Converts the same folder in one go, after the watch and with the files as they now stand, to
    // give the bytes the watch should have reached shot by shot.
    const testing::run_result line =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", "reference", "line"});
    ASSERT_EQ(line.status, 0) << line.output;
    // Goes by the names in reference, so anything else the watch keeps in out is not compared. A
    // mismatch prints the file's name rather than its bytes.
    for (const std::string& name : testing::names_in(dir / "reference"))
        EXPECT_TRUE(testing::read_bytes(dir / "reference" / name) ==
                    testing::read_bytes(dir / "out" / name))
            << name;
}

INSTANTIATE_TEST_SUITE_P(Folders, WatchOnce, ::testing::ValuesIn(once_cases),
                         [](const ::testing::TestParamInfo<once_case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs the names to be distinct: "not SEG-2 is" becomes
                             // "not_SEG_2_is". Two case names that differ only in punctuation
                             // would therefore clash.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(WatchOnce, OptionsThatDoNotGoWithAWatchAreUsage) {
    testing::temp_dir dir;
    // The folder exists, so a refusal comes from the options and not from a missing folder.
    fs::create_directories(dir / "line");
    const std::vector<std::vector<std::string>> refused = {
        {"--watch", "--plan", "line"},
        {"--watch", "--suggest", "line"},
        {"--watch", "--settle", "0", "line"},
        {"--watch", "--settle", "2s", "line"},
        {"--once", "line"},
        {"--settle", "1", "line"},
        {"--watch", "line", "line"},
        {"--watch", "--json", "line"},
        {"--pictures", "pictures", "line"},
        {"--watch", "--pictures", "", "line"},
#ifdef TRIMBORA_LINE_DRAWS_NOTHING
        {"--watch", "--once", "--pictures", "pictures", "line"},
#endif
    };
    for (const std::vector<std::string>& args : refused) {
        const testing::run_result run = testing::run_program(TRIMBORA_LINE_BINARY, dir.path, args);
        // The message uses the second argument, so each list above needs at least two entries.
        EXPECT_EQ(run.status, 2) << args[1];
        EXPECT_TRUE(fs::is_empty(dir / "line"));
    }
}

#ifdef TRIMBORA_LINE_DRAWS_NOTHING
// Built without trimbora-look beside it, the watch says why it will not draw before it takes
// anything.
TEST(WatchOnce, PicturesAreRefusedWithoutTrimboraLook) {
    testing::temp_dir dir;
    fs::create_directories(dir / "line");
    // A whole shot ready to be taken: without it, the missing output below would prove nothing.
    put(dir / "line" / "1001.dat", 1);
    const testing::run_result run = testing::run_program(
        TRIMBORA_LINE_BINARY, dir.path, {"--watch", "--once", "--pictures", "pictures", "line"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("no trimbora-look beside this trimbora-line"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(dir / "pictures"));
    // No -o is given, so the output is looked for in the working folder itself and not in out.
    EXPECT_FALSE(fs::exists(dir / "1001.sgy"));
}
#endif

#ifndef _WIN32
// trimbora-line copied alone into a folder of its own: no trimbora-look beside it to draw. (On
// Windows there is never one: the test above.)
TEST(WatchOnce, PicturesAreRefusedWithNoTrimboraLookBesideTheProgram) {
    testing::temp_dir dir;
    fs::create_directories(dir / "alone");
    fs::create_directories(dir / "line");
    put(dir / "line" / "1001.dat", 1);
    const fs::path program = dir / "alone" / fs::path(TRIMBORA_LINE_BINARY).filename();
    // copy_file carries the permissions over with the contents, so the copy can be run.
    fs::copy_file(TRIMBORA_LINE_BINARY, program);
    const testing::run_result run = testing::run_program(
        program.string(), dir.path,
        {"--watch", "--once", "--settle", "0.2", "--pictures", "pictures", "line"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("trimbora-line: --pictures: no trimbora-look beside this "
                              "trimbora-line to draw them\n"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(dir / "pictures"));
    EXPECT_FALSE(fs::exists(dir / "1001.sgy"));
}

// A stand-in for trimbora-look beside a copy of trimbora-line: what the watch passes it and
// what it makes of how it ends. Each writes far more than a pipe holds before it ends, so a
// watch that did not read while it runs would wait for ever.
struct companion_case {
    const char* name;
    const char* script;  // after #!/bin/sh
    // Exit status of the watch, not of the script: the script that ends with 0 but names no
    // picture still makes the watch end with 4.
    int status;
    std::vector<std::string> said;  // in the line of each shot, in order
};

// The scripts rely on the order of the arguments the watch passes: $5 is the record number after
// --record, and $9 is the output file after the -- that ends the options. The first script draws
// nothing, so the picture reported is simply the last line it printed.
const companion_case companion_cases[] = {
    {"its path printed is the picture drawn",
     "printf '%s\\n' \"$@\" >>arguments\n"
     "head -c 300000 /dev/zero | tr '\\0' x\necho\n"
     "echo \"pictures/shot $5.png\"\n",
     0,
     {"; drawn in pictures/shot 1001.png", "; drawn in pictures/shot 1002.png"}},
    {"its last line of errors is why it did not draw",
     "head -c 300000 /dev/zero | tr '\\0' x >&2\necho >&2\n"
     "echo \"trimbora-look: $9: record $5 not drawn here\" >&2\nexit 3\n",
     4,
     {"; not drawn: trimbora-look: out/1001.sgy: record 1001 not drawn here",
      "; not drawn: trimbora-look: out/1001.sgy: record 1002 not drawn here"}},
    {"a signal that ends it is said",
     "head -c 300000 /dev/zero\nkill -9 $$\n",
     4,
     {" ended by signal 9", " ended by signal 9"}},
    {"one that ends well but names no picture drew none",
     "exit 0\n",
     4,
     {" ended with status 0 and drew nothing", " ended with status 0 and drew nothing"}},
};

class WatchCompanion : public ::testing::TestWithParam<companion_case> {};

TEST_P(WatchCompanion, DrawsThroughTheTrimboraLookBesideIt) {
#if defined(TRIMBORA_PROGRAMS_EMULATED)
    GTEST_SKIP() << "an emulated program runs from the build's own folder, not from a copy beside "
                    "a stand-in";
#endif
    const companion_case& c = GetParam();
    testing::temp_dir dir;
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    fs::create_directories(dir / "programs");
    fs::create_directories(dir / "line");
    put(dir / "line" / "1001.dat", 1);
    put(dir / "line" / "1002.dat", 2);
    fs::copy_file(TRIMBORA_LINE_BINARY, dir / "programs" / "trimbora-line");
    testing::write_text(dir / "programs" / "trimbora-look", std::string("#!/bin/sh\n") + c.script);
    // A newly written text file is not executable; without this the watch could not start the
    // script.
    fs::permissions(dir / "programs" / "trimbora-look", fs::perms::owner_all);
    // The weak threshold is set away from its default of a tenth so that the arguments recorded by
    // the script show it being passed on.
    const testing::run_result run =
        testing::run_program((dir / "programs" / "trimbora-line").string(), dir.path,
                             {"--watch", "--once", "--settle", "0.2", "-o", "out", "--qc-weak",
                              "0.5", "--pictures", "pictures", "line"});
    EXPECT_EQ(run.status, c.status) << run.output;
    std::size_t at = 0;
    for (const std::string& said : c.said) {
        at = run.output.find(said, at);
        ASSERT_NE(at, std::string::npos) << said << "\n" << run.output;
    }
    // Both shots are taken whatever became of their pictures.
    EXPECT_NE(run.output.find("watched: 2 files taken, 6 traces"), std::string::npos) << run.output;
    // Only the script of the case with status 0 records its arguments; for the others there is no
    // file to read.
    if (c.status != 0) return;
    // The part both calls share, up to the record number. The script prints one argument per line,
    // hence the line breaks.
    const std::string each = "--qc\n--qc-weak\n0.5\n--record\n";
    const std::vector<unsigned char> arguments = testing::read_bytes(dir / "arguments");
    // Appending with >> keeps both calls in one file, in the order of the shots, so this also
    // checks that the program is started once per shot. Both name the same output, since the two
    // shots go into one file.
    EXPECT_EQ(std::string(arguments.begin(), arguments.end()),
              each + "1001\n-o\npictures\n--\nout/1001.sgy\n" + each +
                  "1002\n-o\npictures\n--\nout/1001.sgy\n");
}

INSTANTIATE_TEST_SUITE_P(Companions, WatchCompanion, ::testing::ValuesIn(companion_cases),
                         [](const ::testing::TestParamInfo<companion_case>& info) {
                             // Same rule as for the Folders names: whatever is not a letter or
                             // digit becomes an underscore. The cast matters because isalnum is
                             // undefined for negative char values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });
#endif

}  // namespace
}  // namespace trimbora
