// The POSIX staged output's own cases: symbolic and hard links, FIFOs and devices, modes and
// owners, and what another user may not do. The cases every system shares are in
// staged_output_test.cpp.
#include "platform/staged_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/finish_staged_output.h"
#include "support/test_files.h"

namespace trimbora::platform {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::temp_dir;
using testing::text_of;
using testing::write_text;
using testing::write_whole;

// Follows symbolic links. A failed call is recorded as a test failure without ending the test, and
// the caller then gets the zeroed structure.
struct stat stat_of(const fs::path& path) {
    struct stat file {};
    EXPECT_EQ(::stat(path.c_str(), &file), 0) << path;
    return file;
}

// Runs `check` in a child process as user and group nobody (65534), where permissions apply;
// its result is the child's exit status, 0 when it holds.
bool holds_as_nobody(const std::function<bool()>& check) {
    // The check runs on the child's copy of memory: what it changes there, a recorded test failure
    // included, never reaches the parent. Only its return value does, by way of the exit status.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change its
        // group. Status 2 keeps a failed switch from passing for a check that held.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status of its own, so a crash in the check counts as
    // not holding.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(StagedOutput, TheReplacementTakesTheModeOwnerAndGroupOfTheReplaced) {
    temp_dir dir;
    const fs::path name = dir / "1001.sgy";
    write_text(name, "old");
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    // A file newly made by root would belong to root, so a temporary renamed over the name without
    // taking on the old file's owner and group would fail the checks below.
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0) << "the test runs as root";
    staged_output out = open_staged_output(name.string());
    ASSERT_GE(out.descriptor, 0);
    write_whole(out.descriptor, "new");
    ASSERT_TRUE(commit_staged_output(out));
    const struct stat file = stat_of(name);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(file.st_mode & 07777, 0640u);
    EXPECT_EQ(file.st_uid, 65534u);
    EXPECT_EQ(file.st_gid, 65534u);
    EXPECT_EQ(text_of(name), "new");
}

TEST(StagedOutput, AModeOf600IsKeptWhateverTheUmask) {
    temp_dir dir;
    const fs::path name = dir / "1001.sgy";
    write_text(name, "old");
    ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
    // A umask of 0 takes nothing off the mode asked for at creation, so it cannot be what narrows
    // the result to 0600. The mask belongs to the whole process, so it is put back before an
    // assertion can leave the test.
    const mode_t mask = ::umask(0);
    staged_output out = open_staged_output(name.string());
    ::umask(mask);
    ASSERT_GE(out.descriptor, 0);
    ASSERT_TRUE(commit_staged_output(out));
    EXPECT_EQ(stat_of(name).st_mode & 07777, 0600u);
}

TEST(StagedOutput, ANewFileGetsTheUmasksMode) {
    temp_dir dir;
    // A file asked for with 0666 under this mask gets 0666 & ~027 = 0640. The old mask is back
    // before the commit, so the mode has to come from the one in force at the open.
    const mode_t mask = ::umask(027);
    staged_output out = open_staged_output((dir / "1001.sgy").string());
    ::umask(mask);
    ASSERT_GE(out.descriptor, 0);
    ASSERT_TRUE(commit_staged_output(out));
    EXPECT_EQ(stat_of(dir / "1001.sgy").st_mode & 07777, 0640u);
}

TEST(StagedOutput, ASymbolicLinkStaysALinkToTheReplacedFile) {
    temp_dir dir;
    fs::create_directory(dir / "data");
    write_text(dir / "data" / "real.sgy", "old");
    // A relative target is resolved from the folder the link stands in, not from the current
    // folder.
    fs::create_symlink("data/real.sgy", dir / "1001.sgy");
    fs::create_symlink("1001.sgy", dir / "second.sgy");  // a link to the link
    staged_output out = open_staged_output((dir / "second.sgy").string());
    ASSERT_GE(out.descriptor, 0);
    // The temporary stands beside the real file at the end of both links, so the rename replaces
    // that file and neither link.
    EXPECT_EQ(fs::path(out.temporary_path).parent_path(), dir / "data");
    write_whole(out.descriptor, "new");
    ASSERT_TRUE(commit_staged_output(out));
    EXPECT_TRUE(fs::is_symlink(dir / "1001.sgy"));
    EXPECT_TRUE(fs::is_symlink(dir / "second.sgy"));
    EXPECT_EQ(text_of(dir / "data" / "real.sgy"), "new");
    EXPECT_EQ(names_in(dir / "data"), std::vector<std::string>{"real.sgy"});
}

TEST(StagedOutput, ALinkToNoFileCreatesTheFileItNames) {
    temp_dir dir;
    fs::create_directory(dir / "data");
    // The folder `data` exists but the file in it does not, so the link dangles until the commit.
    fs::create_symlink("data/real.sgy", dir / "1001.sgy");
    staged_output out = open_staged_output((dir / "1001.sgy").string());
    ASSERT_GE(out.descriptor, 0);
    write_whole(out.descriptor, "new");
    ASSERT_TRUE(commit_staged_output(out));
    EXPECT_TRUE(fs::is_symlink(dir / "1001.sgy"));
    EXPECT_EQ(text_of(dir / "data" / "real.sgy"), "new");
}

TEST(StagedOutput, AFileWithTwoHardLinksIsWrittenInPlace) {
    temp_dir dir;
    write_text(dir / "1001.sgy", "old");
    fs::create_hard_link(dir / "1001.sgy", dir / "other-name.sgy");
    staged_output out = open_staged_output((dir / "1001.sgy").string());
    ASSERT_GE(out.descriptor, 0);
    // A rename would give only this name the new file and leave the other name with the old bytes;
    // writing in place keeps both on one file.
    EXPECT_TRUE(out.in_place);
    EXPECT_FALSE(out.temporary_exists());
    write_whole(out.descriptor, "NEW");
    ASSERT_TRUE(commit_staged_output(out));
    EXPECT_EQ(text_of(dir / "other-name.sgy"), "NEW");
    EXPECT_EQ(fs::hard_link_count(dir / "1001.sgy"), 2u);
}

TEST(StagedOutput, AFifoIsWrittenInPlace) {
    temp_dir dir;
    const fs::path fifo = dir / "1001.sgy";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The reader has to be there first: opening a FIFO for writing otherwise waits for one, or
    // fails if asked not to wait. O_NONBLOCK lets this open return although no writer exists yet.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    staged_output out = open_staged_output(fifo.string());
    ASSERT_GE(out.descriptor, 0);
    EXPECT_TRUE(out.in_place);
    write_whole(out.descriptor, "through");
    char got[16] = {};
    // "through" is 7 bytes; the zeroed rest of the buffer ends the string for the comparison
    // below.
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "through");
    discard_staged_output(out);
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"1001.sgy"});
}

TEST(StagedOutput, ADeviceIsWrittenInPlace) {
    temp_dir dir;
    const fs::path device = dir / "1001.sgy";
    // The null device, made in the scratch folder: writes vanish, the node stays.
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << "the test runs as root";
    staged_output out = open_staged_output(device.string());
    ASSERT_GE(out.descriptor, 0);
    EXPECT_TRUE(out.in_place);
    write_whole(out.descriptor, "vanishes");
    EXPECT_TRUE(commit_staged_output(out));
    // A rename over the name would have left a regular file where the node was.
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"1001.sgy"});
}

TEST(StagedOutput, AFolderThatAllowsNoNewFileIsWrittenInPlace) {
    temp_dir dir;
    const fs::path name = dir / "1001.sgy";
    write_text(name, "old");
    // The file belongs to nobody, who may therefore write it, while the folder's 0755 lets that
    // user reach the file but not create a temporary beside it.
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);  // root's folder: nobody adds no file there
    EXPECT_TRUE(holds_as_nobody([&] {
        staged_output out = open_staged_output(name.string());
        if (out.descriptor < 0 || !out.in_place) return false;
        write_whole(out.descriptor, "NEW");
        return static_cast<bool>(commit_staged_output(out));
    }));
    EXPECT_EQ(text_of(name), "NEW");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"1001.sgy"});
}

TEST(StagedOutput, AnExistingFileThatMayNotBeWrittenIsRefused) {
    temp_dir dir;
    const fs::path name = dir / "1001.sgy";
    write_text(name, "protected");
    // Root owns the file, so 0644 lets nobody read it but not write it. With the folder open to
    // all, a rename could still replace it, so the refusal must come from the file's own
    // permissions.
    ASSERT_EQ(::chmod(name.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);  // the folder would allow a temporary
    EXPECT_TRUE(holds_as_nobody([&] {
        staged_output out = open_staged_output(name.string());
        // The error is compared inside the child, since `out` exists only there.
        return out.descriptor < 0 && out.error_number == EACCES;
    }));
    EXPECT_EQ(text_of(name), "protected");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"1001.sgy"});
}

// As a program finishes it: the temporary is handed over in `kept_in` and no later discard of the
// staged output removes the file the program's message names.
TEST(StagedOutput, FinishingAfterAFailedRenameHandsOverTheTemporary) {
    temp_dir dir;
    const fs::path name = dir / "1001.sgy";
    staged_output out = open_staged_output(name.string());
    ASSERT_GE(out.descriptor, 0);
    // Copied before the finish, after which `out` no longer holds a temporary.
    const std::string temporary = out.temporary_path;
    write_whole(out.descriptor, "whole conversion");
    fs::create_directories(name / "inside");
    const finished_output result = finish_staged_output(out, true, true);
    EXPECT_EQ(result.end, staged_end::kept_in_temporary);
    EXPECT_EQ(result.failed, staged_step::rename);
    EXPECT_EQ(result.error_number, EISDIR);
    EXPECT_EQ(result.kept_in, temporary);
    EXPECT_FALSE(out.temporary_exists());
    // Asks for a discard this time: had `out` still held the temporary, this call would remove it
    // and the text check below would fail.
    finish_staged_output(out, false, true);
    EXPECT_EQ(text_of(temporary), "whole conversion");
}

TEST(StagedOutput, AFailedRenameKeepsTheTemporary) {
    temp_dir dir;
    const fs::path name = dir / "1001.sgy";
    staged_output out = open_staged_output(name.string());
    ASSERT_GE(out.descriptor, 0);
    write_whole(out.descriptor, "whole conversion");
    // Something else takes the name meanwhile: a folder, which a file cannot replace.
    fs::create_directories(name / "inside");
    const staged_result result = commit_staged_output(out);
    EXPECT_EQ(result.failed, staged_step::rename);
    EXPECT_EQ(result.error_number, EISDIR);
    // Unlike the finish in the test above, the bare commit leaves the temporary with `out`, so the
    // caller still decides what becomes of it.
    ASSERT_TRUE(out.temporary_exists());
    EXPECT_EQ(text_of(out.temporary_path), "whole conversion");
}

}  // namespace
}  // namespace trimbora::platform
