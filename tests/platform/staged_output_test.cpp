// The staged output as every system writes it: the tables' rows run on POSIX systems and on
// Windows (under wine) alike, but for the rows marked as one system's own. What only one system
// has stands in staged_output_posix_test.cpp and staged_output_windows_test.cpp.
#include "platform/staged_output.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_text.h"
#include "platform/finish_staged_output.h"
#include "support/test_files.h"

namespace trimbora::platform {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::temp_dir;
using testing::text_of;
using testing::utf8_of;
using testing::write_text;
using testing::write_whole;

// The name of this process's temporary for `name`, when `attempt - 1` names were taken.
std::string temporary_for(const std::string& name, int attempt = 1) {
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(::getpid());
#endif
    std::string temporary = name + ".trimbora-" + std::to_string(process);
    if (attempt > 1) temporary.append("-").append(std::to_string(attempt));
    return temporary.append(".part");
}

// Which systems run a row of a table.
enum class systems : std::uint8_t { both, posix_only, windows_only };

bool runs_here(systems which) {
#ifdef _WIN32
    return which != systems::posix_only;
#else
    return which != systems::windows_only;
#endif
}

enum class ending : std::uint8_t { commit, discard, commit_empty };

struct fate_case {
    const char* about;
    const char* before;     // what 1001.sgy holds at the open; nullptr: no such file
    const char* meanwhile;  // what another run writes to it after the open; nullptr: nothing
    ending end;
    const char* after;  // what it holds at the end; nullptr: no such file
};

// Its line ends show that nothing translates the bytes on their way.
constexpr const char* conversion = "whole\nconversion\r\n";

TEST(StagedOutput, EachEndingLeavesTheOldFileOrTheWholeNewOneAndNoTemporary) {
    const char* previous = "the previous run";
    const char* other_run = "another run's, finished meanwhile";
    const fate_case cases[] = {
        {"a new file appears whole at the commit", nullptr, nullptr, ending::commit, conversion},
        {"a new file given up never appears", nullptr, nullptr, ending::discard, nullptr},
        {"an empty commit creates an empty file", nullptr, nullptr, ending::commit_empty, ""},
        {"the commit replaces an existing file", previous, nullptr, ending::commit, conversion},
        {"a discard leaves an existing file as it was", previous, nullptr, ending::discard,
         previous},
        {"an empty commit leaves an existing file as it was", previous, nullptr,
         ending::commit_empty, previous},
        {"an empty commit keeps a file that appeared since the open", nullptr, other_run,
         ending::commit_empty, other_run},
    };
    // Each row by the step itself, and as a program finishes it: keep or not, any record or none.
    for (const bool finished : {false, true})
        for (const fate_case& c : cases) {
            SCOPED_TRACE(std::string(c.about) + (finished ? ", finished" : ""));
            temp_dir dir;
            const fs::path name = dir / "1001.sgy";
            if (c.before) write_text(name, c.before);
            staged_output out = open_staged_output(utf8_of(name));
            ASSERT_GE(out.descriptor, 0) << error_text(out.error_number);
            EXPECT_FALSE(out.in_place);
            EXPECT_EQ(out.existed, c.before != nullptr);
            EXPECT_EQ(fs::path(out.temporary_path).filename().string(), temporary_for("1001.sgy"));
            EXPECT_EQ(fs::path(out.temporary_path).parent_path(), dir.path);
            write_whole(out.descriptor, conversion);
            if (c.meanwhile) write_text(name, c.meanwhile);
            // Until the end the name holds what it held, whatever was written.
            if (const char* held = c.meanwhile ? c.meanwhile : c.before)
                EXPECT_EQ(text_of(name), held);
            else
                EXPECT_FALSE(fs::exists(name));
            if (finished) {
                const finished_output result = finish_staged_output(out, c.end != ending::discard,
                                                                    c.end != ending::commit_empty);
                EXPECT_EQ(result.end,
                          c.end == ending::discard ? staged_end::discarded : staged_end::committed);
                EXPECT_EQ(result.kept_in, "");
            } else
                switch (c.end) {
                    case ending::commit:
                        EXPECT_TRUE(commit_staged_output(out));
                        break;
                    case ending::discard:
                        discard_staged_output(out);
                        break;
                    case ending::commit_empty:
                        EXPECT_TRUE(commit_empty_staged_output(out));
                        break;
                }
            EXPECT_EQ(out.descriptor, -1);
            EXPECT_FALSE(out.temporary_exists());
            if (c.after) {
                EXPECT_EQ(text_of(name), c.after);
                EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"1001.sgy"});
            } else {
                EXPECT_EQ(names_in(dir.path), std::vector<std::string>{});
            }
        }
}

struct refusal_case {
    const char* about;
    systems where;
    void (*prepare)(const fs::path& name);  // makes what stands at the name
    const char* held;                       // what the file there holds; nullptr: no file
    int error_number;
};

TEST(StagedOutput, ANameThatMayNotBeReplacedIsRefusedAndKeepsWhatItHeld) {
    const refusal_case cases[] = {
        {"a folder of the output's name", systems::both,
         [](const fs::path& name) { fs::create_directory(name); }, nullptr, EISDIR},
        // Root writes a file whatever its mode: the POSIX refusal is tested as another user
        // (staged_output_posix_test.cpp).
        {"a file marked read-only", systems::windows_only,
         [](const fs::path& name) {
             write_text(name, "protected");
             fs::permissions(name, fs::perms::owner_write, fs::perm_options::remove);
         },
         "protected", EACCES},
        // Wine's file system offers no symbolic links.
        {"symbolic links that loop", systems::posix_only,
         [](const fs::path& name) {
             fs::create_symlink("other.sgy", name);
             fs::create_symlink(name.filename(), name.parent_path() / "other.sgy");
         },
         nullptr, ELOOP},
    };
    for (const refusal_case& c : cases) {
        if (!runs_here(c.where)) continue;
        SCOPED_TRACE(c.about);
        temp_dir dir;
        const fs::path name = dir / "1001.sgy";
        c.prepare(name);
        const std::vector<std::string> names = names_in(dir.path);
        const staged_output out = open_staged_output(utf8_of(name));
        EXPECT_EQ(out.descriptor, -1);
        EXPECT_EQ(out.error_number, c.error_number) << error_text(out.error_number);
        EXPECT_FALSE(out.temporary_exists());
        EXPECT_EQ(names_in(dir.path), names);
        if (c.held) {
            EXPECT_EQ(text_of(name), c.held);
            fs::permissions(name, fs::perms::owner_write, fs::perm_options::add);  // to clean up
        }
    }
}

TEST(StagedOutput, ABareNameStagesInTheCurrentFolder) {
    temp_dir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path);
    staged_output out = open_staged_output("1001.sgy");
    EXPECT_GE(out.descriptor, 0);
    EXPECT_EQ(out.temporary_path, temporary_for("1001.sgy"));
    EXPECT_TRUE(fs::exists(out.temporary_path));
    discard_staged_output(out);
    fs::current_path(before);
    EXPECT_TRUE(names_in(dir.path).empty());
}

TEST(StagedOutput, ATakenTemporaryNameIsPassedOver) {
    temp_dir dir;
    write_text(dir / temporary_for("1001.sgy"), "a killed run's");
    staged_output out = open_staged_output(utf8_of(dir / "1001.sgy"));
    ASSERT_GE(out.descriptor, 0);
    EXPECT_EQ(fs::path(out.temporary_path).filename().string(), temporary_for("1001.sgy", 2));
    ASSERT_TRUE(commit_staged_output(out));
    EXPECT_EQ(text_of(dir / temporary_for("1001.sgy")), "a killed run's");
}

TEST(StagedOutput, ANameOutsideAsciiIsWrittenUnderThatName) {
    temp_dir dir;
    const std::string name = utf8_of(dir.path) +
                             "/S\xC3\xBC"
                             "d.sgy";
    staged_output out = open_staged_output(name);
    ASSERT_GE(out.descriptor, 0) << error_text(out.error_number);
    write_whole(out.descriptor,
                "S\xC3\xBC"
                "d");
    EXPECT_TRUE(commit_staged_output(out));
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"S\xC3\xBC"
                                                           "d.sgy"});
}

}  // namespace
}  // namespace trimbora::platform
