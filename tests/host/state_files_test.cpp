/*
 * Checks how the game keeps files on disk: choosing and making its folder, writing files whole,
 * adding and reading lines, and pruning old files. Faults come back as values, an optional that is
 * empty on success or a variant holding a FileFault, and are not thrown. Names inside an OwnFolder
 * are the game's own and are refused when a link or a special file stands there; paths given to
 * ReadWholeFile and WriteNamedFile are the player's, and links are followed. The tests work on
 * real temporary folders, with awkward things planted in them, and one swaps the write call to
 * play a full disk.
 */
#include "host/state_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <variant>

#include "support/temporary_folder.h"

namespace semator::testing {
namespace {

TEST(StateFiles, FoldersFollowTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> folder;
    };
    // A null stands for a variable that is not set. An absolute first value wins and gets
    // "/semator" added; otherwise the home folder is used with the given tail, and it too must be
    // absolute. The last case shows that a bad home does no harm when the first value is good.
    const Case cases[] = {
        {"/x/state", "/home/a", "/x/state/semator"},
        {nullptr, "/home/a", "/home/a/.local/state/semator"},
        {"", "/home/a", "/home/a/.local/state/semator"},
        // A relative value is ignored.
        {"state", "/home/a", "/home/a/.local/state/semator"},
        {"./x", nullptr, std::nullopt},
        {nullptr, "relative/home", std::nullopt},
        {nullptr, nullptr, std::nullopt},
        {"/x", "relative", "/x/semator"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XdgFolder(c.xdg, c.home, "/.local/state"), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

// Gives each test a fresh folder of its own, as GoogleTest builds the fixture anew for each.
class StateFilesInFolder : public ::testing::Test {
protected:
    static unsigned ModeOf(const std::string& path) {
        // Zeroed first, so a path that cannot be examined yields mode 0 and fails the comparison
        // instead of giving chance bits.
        struct stat info {};
        stat(path.c_str(), &info);
        // Keeps the permission bits and drops the file type.
        return info.st_mode & 0777;
    }
    TemporaryFolder folder;
    // Refers into the member above, which must therefore be declared, and so built, first.
    const std::string& root = folder.Path();
};

TEST_F(StateFilesInFolder, FoldersAreMadeForTheOwnerAlone) {
    // Hides the fixture's member of the same name; root still refers to that one.
    const std::string folder = root + "/a/b/semator";
    EXPECT_EQ(MakeFolders(folder), std::nullopt);
    EXPECT_EQ(ModeOf(root + "/a"), 0700u);
    EXPECT_EQ(ModeOf(root + "/a/b"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    // Again: nothing to do.
    EXPECT_EQ(MakeFolders(folder), std::nullopt);
    std::ofstream(root + "/file") << "x";
    // A plain file already at the name does not pass for a folder.
    EXPECT_NE(MakeFolders(root + "/file"), std::nullopt);
}

TEST_F(StateFilesInFolder, FileErrorsAreLinesNeverExceptions) {
    // A file where a folder should be stops everyone, whoever runs the test.
    std::ofstream(root + "/file") << "x";
    const std::string blocked = root + "/file/state/semator";
    const std::optional<std::string> made = MakeFolders(blocked);
    ASSERT_TRUE(made);
    // The message names the first part that could not be made, not just the whole path asked for,
    // and stays on one line.
    EXPECT_NE(made->find(root + "/file/state"), std::string::npos) << *made;
    EXPECT_EQ(made->find('\n'), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<std::string>(OwnFolder::Open(blocked)));
    // Something in the way is a fault but not a missing folder; only a name with nothing there
    // counts as missing.
    EXPECT_FALSE(std::get<FileFault>(OwnFolder::OpenExisting(blocked)).missing);
    EXPECT_TRUE(std::get<FileFault>(OwnFolder::OpenExisting(root + "/none")).missing);
    EXPECT_TRUE(WriteNamedFile(blocked + "/x.cast", {1, 2, 3}, 0600));
}

TEST_F(StateFilesInFolder, AWholeFileIsWrittenOrNot) {
    const std::string path = root + "/shift.cast";
    EXPECT_EQ(WriteNamedFile(path, {1, 2, 3}, 0600), std::nullopt);
    EXPECT_EQ(ModeOf(path), 0600u);
    // Shorter than the first content, so a byte of the old file left behind would show in the
    // reading below.
    EXPECT_EQ(WriteNamedFile(path, {4, 5}, 0600), std::nullopt);
    const auto read = ReadWholeFile(path, 100);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(read));
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(read), (std::vector<std::uint8_t>{4, 5}));
    // The count of entries in the folder: the file itself and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()), 1)
        << "no part left behind";
    EXPECT_TRUE(std::get<FileFault>(ReadWholeFile(root + "/none", 100)).missing);
    // A folder can be found but not read as a file, so it is a fault without being missing.
    EXPECT_FALSE(std::get<FileFault>(ReadWholeFile(root, 100)).missing);
    // The limit is in bytes: two are there and one is allowed.
    EXPECT_NE(std::get<FileFault>(ReadWholeFile(path, 1)).what.find("too large"), std::string::npos);
    EXPECT_TRUE(WriteNamedFile(root + "/none/x.rec", {1}, 0600));
}

TEST_F(StateFilesInFolder, LinesAppendedTogetherAllLand) {
    const std::string path = root + "/scores";
    const OwnFolder own = std::get<OwnFolder>(OwnFolder::Open(root));
    constexpr int kWriters = 4;
    constexpr int kLines = 200;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Real processes, as two running games would be, each using its inherited copy of the open
        // folder.
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < kLines; ++i) {
                // AppendLine returns a message on failure, so a true value here means the line was
                // not added.
                if (AppendLine(own, "scores",
                               "writer " + std::to_string(w) + " line " + std::to_string(i) + std::string(200, '.')))
                    _exit(1);
            }
            // Leaves the child at once: returning would run the rest of the test, and the
            // fixture's cleanup, a second time in the child.
            _exit(0);
        }
        writers.push_back(pid);
    }
    // All writers have to finish before the file is read, and each reports through its exit
    // status.
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::ifstream in(path);
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.size(), line.find('.') + 200) << line;
        lines.insert(line);
    }
    // The lines all differ, so a lost one leaves the set short of 4 times 200, or 800.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kWriters * kLines));
}

// What may stand at the name of one of the game's own files, put there by someone else.
enum class Planted { kNothing, kFileCutShort, kLinkOut, kDanglingLink, kPipe, kFolder };

// Adds to the temporary folder the means to put something unexpected where the game looks for its
// files, and one file beyond that folder to show whether a link was followed.
class HostileFiles : public StateFilesInFolder {
protected:
    // Plants the thing at root/name; the file outside that a link points to is root/outside.
    void Plant(Planted what, const std::string& name) {
        const std::string path = root + "/" + name;
        switch (what) {
            case Planted::kNothing: break;
            case Planted::kFileCutShort: std::ofstream(path) << "cut"; break;
            case Planted::kLinkOut:
                // Only this kind of link has a target that exists; the dangling one points at the
                // same path with nothing there.
                std::ofstream(outside) << "theirs\n";
                std::filesystem::create_symlink(outside, path);
                break;
            case Planted::kDanglingLink: std::filesystem::create_symlink(outside, path); break;
            // A failed assertion returns from Plant alone, not from the test that called it.
            case Planted::kPipe: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
            case Planted::kFolder: std::filesystem::create_directory(path); break;
        }
    }
    // Gives an empty string when the file cannot be opened, so a missing file and an empty one
    // look the same.
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Beside the temporary folder, not in it, and named after it so that tests running at the same
    // time do not share it.
    const std::string outside = root + "/../" + std::filesystem::path(root).filename().string() + "-outside";
    // The file lies outside the temporary folder, so it is removed separately. Removing what is
    // not there is no error.
    ~HostileFiles() override { std::filesystem::remove(outside); }
};

TEST_F(HostileFiles, TheGamesOwnFilesAreNeverReachedThroughALinkNorOpenedWhenSpecial) {
    struct Case {
        Planted planted;
        bool refused;       // the line is not added, and nothing is read
        // An empty text is found in any message, so such a case checks only that there is a fault.
        const char* says;   // the fault names this
        const char* added;  // the file afterwards, when it is added to
    };
    const Case cases[] = {
        {Planted::kNothing, false, "", "v2 line\n"},
        // The line cut short stays damaged, the new one stands on its own.
        {Planted::kFileCutShort, false, "", "cut\nv2 line\n"},
        {Planted::kLinkOut, true, "a link", nullptr},
        {Planted::kDanglingLink, true, "a link", nullptr},
        {Planted::kPipe, true, "a pipe", nullptr},
        {Planted::kFolder, true, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.planted));
        // A name for each case, since what was planted before stays in the folder.
        const std::string name = "scores" + std::to_string(static_cast<int>(c.planted));
        Plant(c.planted, name);
        const OwnFolder own = std::get<OwnFolder>(OwnFolder::Open(root));
        const std::optional<std::string> added = AppendLine(own, name, "v2 line");
        EXPECT_EQ(added.has_value(), c.refused) << added.value_or("");
        if (added) {
            // The message begins its account with the full path and a colon, so the player can
            // tell which file is meant.
            EXPECT_NE(added->find(root + "/" + name + ": "), std::string::npos) << *added;
            EXPECT_NE(added->find(c.says), std::string::npos) << *added;
        } else {
            EXPECT_EQ(Text(root + "/" + name), c.added);
        }
        std::vector<std::pair<std::string, bool>> lines;
        const std::optional<FileFault> read = ForEachLine(
            own, name, 100, [&](std::string_view line, bool damaged) { lines.emplace_back(line, damaged); });
        // Reading refuses the same things as adding does.
        EXPECT_EQ(read.has_value(), c.refused);
        if (read) {
            EXPECT_NE(read->what.find(c.says), std::string::npos) << read->what;
        }
        // The file a link points to is neither written nor made.
        if (c.planted == Planted::kLinkOut) {
            EXPECT_EQ(Text(outside), "theirs\n");
        } else if (c.planted == Planted::kDanglingLink) {
            EXPECT_FALSE(std::filesystem::exists(outside));
        }
        // The next case may need this path to be empty: the dangling link comes right after the
        // link with a target and would otherwise point at a real file.
        std::filesystem::remove(outside);
    }
}

TEST_F(HostileFiles, ANamedFileThatIsNoPlainFileIsRefusedUnreadAndWrittenInto) {
    // Reading: a pipe without a writer and a device are refused at once, never waited on.
    ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0600), 0);
    EXPECT_NE(std::get<FileFault>(ReadWholeFile(root + "/pipe", 100)).what.find("a pipe"), std::string::npos);
    // This device never comes to an end, so it has to be refused for what it is and not read up to
    // the limit.
    EXPECT_NE(std::get<FileFault>(ReadWholeFile("/dev/zero", 100)).what.find("a device"), std::string::npos);
    // A link to a plain file is followed: the player named it.
    std::ofstream(root + "/file") << "ab";
    std::filesystem::create_symlink(root + "/file", root + "/link");
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(ReadWholeFile(root + "/link", 100)).size(), 2u);

    // Writing onto a link writes its file, and the link stays.
    EXPECT_EQ(WriteNamedFile(root + "/link", {'x'}, 0600), std::nullopt);
    // Putting a new file in place of the name would have turned the link into a plain file and
    // left the old target unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(root + "/link"));
    EXPECT_EQ(Text(root + "/file"), "x");
    // A pipe no one reads is refused at once; one that is read gets the bytes and stays a pipe.
    EXPECT_NE(WriteNamedFile(root + "/pipe", {'x'}, 0600).value_or("").find("no program reads"), std::string::npos);
    std::string heard;
    // Opening a pipe to read waits for a writer, so the reading needs a thread of its own.
    std::thread reader([&] { heard = Text(root + "/pipe"); });
    std::optional<std::string> written;
    // The reader opens the pipe in its own time: until then there is no one to write to.
    for (int tries = 0; tries < 500; ++tries) {
        // Each try made before the reader is there is refused at once. 500 tries with 2 ms between
        // them allow about a second.
        written = WriteNamedFile(root + "/pipe", {'c', 'a', 's', 't'}, 0600);
        if (!written) break;
        usleep(2000);
    }
    // The thread fills heard, which may be read only after this.
    reader.join();
    EXPECT_EQ(written, std::nullopt);
    EXPECT_EQ(heard, "cast");
    EXPECT_TRUE(std::filesystem::is_fifo(root + "/pipe"));
    // A device is written to as it stands and is not replaced by a file.
    EXPECT_EQ(WriteNamedFile("/dev/null", {'x'}, 0600), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(HostileFiles, ANewFileNeverTakesTheNameOfOneThere) {
    // Three names are taken, by a file, a dangling link and a pipe. Attempts count from 0, so the
    // names asked for are a-1, a-2, a-3 and then a-4, the first one free.
    std::ofstream(root + "/a-1") << "another game's";
    std::filesystem::create_symlink(outside, root + "/a-2");
    Plant(Planted::kPipe, "a-3");
    const OwnFolder own = std::get<OwnFolder>(OwnFolder::Open(root));
    const auto written = WriteNewFile(
        own, [](int attempt) { return "a-" + std::to_string(attempt + 1); }, {'m', 'e'}, 0600);
    ASSERT_TRUE(std::holds_alternative<std::string>(written)) << std::get<FileFault>(written).what;
    EXPECT_EQ(std::get<std::string>(written), "a-4");
    EXPECT_EQ(Text(root + "/a-1"), "another game's");
    EXPECT_TRUE(std::filesystem::is_symlink(root + "/a-2"));
    // Creating through the link would have made this file.
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_fifo(root + "/a-3"));
    EXPECT_EQ(Text(root + "/a-4"), "me");
    EXPECT_EQ(ModeOf(root + "/a-4"), 0600u);
    // No part file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()), 4);
}

// Stands in for write and fails as it does, with -1 and the reason in errno.
ssize_t FullDisk(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

// A disk that takes the first bytes of a write and no more.
ssize_t AlmostFullDisk(int fd, const void* data, std::size_t size) {
    // Takes one byte from each larger request. A writer that carries on after short writes gets
    // two of three bytes down, asking for 3 and then 2, and meets the error when it asks for the
    // last one.
    if (size <= 1) return FullDisk(fd, data, size);
    return write(fd, data, 1);
}

TEST_F(HostileFiles, AFullDiskIsAFaultAndLeavesWhatWasThere) {
    for (const WriteCall disk : {FullDisk, AlmostFullDisk}) {
        SCOPED_TRACE(disk == FullDisk ? "full" : "almost full");
        // A new folder for each disk, so that the second round does not find what the first one
        // left.
        TemporaryFolder scratch;
        const std::string& at = scratch.Path();
        std::ofstream(at + "/cast") << "old cast";
        const OwnFolder own = std::get<OwnFolder>(OwnFolder::Open(at));
        const WriteCall before = ReplaceWriteCall(disk);
        const auto recorded = WriteNewFile(
            own, [](int) { return std::string("shift.rec"); }, {1, 2, 3}, 0600);
        const std::optional<std::string> cast = WriteNamedFile(at + "/cast", {1, 2, 3}, 0600);
        const std::optional<std::string> scored = AppendLine(own, "scores", "v2 line");
        // Put back before the first assertion, which could leave the test early and keep the
        // failing call in place for the tests that follow.
        ReplaceWriteCall(before);
        ASSERT_TRUE(std::holds_alternative<FileFault>(recorded));
        EXPECT_NE(std::get<FileFault>(recorded).what.find("No space left on device"), std::string::npos);
        EXPECT_NE(cast.value_or("").find("No space left on device"), std::string::npos);
        EXPECT_NE(scored.value_or("").find("No space left on device"), std::string::npos);
        // The new file must not appear under its name with only part of its bytes.
        EXPECT_FALSE(std::filesystem::exists(at + "/shift.rec"));
        // The old content outlives the failed write, so it cannot have been emptied before the new
        // bytes were down.
        EXPECT_EQ(Text(at + "/cast"), "old cast");
        // Nothing but the old cast and the scores that could not be added to.
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(at)) left.insert(entry.path().filename());
        EXPECT_EQ(left, (std::set<std::string>{"cast", "scores"}));
    }
}

TEST_F(HostileFiles, LinesAreReadOneAtATimeAndTheDamagedOnesSaidSo) {
    // The second line, of 70000 characters, is over the limit of 65536 used below, and the last
    // one has no line end.
    std::ofstream(root + "/table") << "one\n" << std::string(70000, 'x') << "\n\ntwo\ncut";
    const OwnFolder own = std::get<OwnFolder>(OwnFolder::Open(root));
    std::vector<std::pair<std::string, bool>> lines;
    EXPECT_EQ(ForEachLine(own, "table", 65536,
                          [&](std::string_view line, bool damaged) { lines.emplace_back(line, damaged); }),
              std::nullopt);
    // A damaged line is handed over without its text, so only the flag tells it from a line that
    // is really empty, the third here. Reading goes on after the long line: "two" still arrives.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"one", false}, {"", true}, {"", false}, {"two", false}, {"", true}};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(ForEachLine(own, "none", 10, [](std::string_view, bool) {})->missing);
}

TEST_F(HostileFiles, OnlyTheFilesTheLedgerNamesArePrunedTheNewestKept) {
    const OwnFolder own = std::get<OwnFolder>(OwnFolder::Open(root));
    // Written in this order, their names in no order at all.
    const std::vector<std::string> written = {"shift-9", "shift-1", "shift-5", "shift-3", "shift-7", "shift-2"};
    for (const std::string& name : written) {
        std::ofstream(root + "/" + name) << name;
        EXPECT_EQ(RememberWritten(own, "ledger", name), std::nullopt);
    }
    // The player's own files, one of them named in the ledger by someone else, and a link there.
    std::ofstream(root + "/shift-0") << "mine";
    std::ofstream(outside) << "theirs";
    std::filesystem::create_symlink(outside, root + "/shift-link");
    // Added after the true entries, so these are the newest names in the ledger: a path out of the
    // folder, a link, a file that is gone, the ledger itself and a part file.
    std::ofstream(root + "/ledger", std::ios::app)
        << "../" << std::filesystem::path(outside).filename().string() << "\nshift-link\nshift-gone\nledger\n.part-1\n";
    std::ofstream(root + "/.part-1") << "being written";
    // Keeps the newest 2 and whatever the callback answers true for. Of 9, 1, 5, 3, 7, 2 in the
    // order written, 7 and 2 are the newest and 1 is held by the callback, so 9, 5 and 3 go. The
    // odd names added last do not use up the two places, and shift-0 stays because the ledger does
    // not name it.
    PruneWritten(own, "ledger", 2, [](const std::string& name) { return name == "shift-1"; });
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(root)) left.insert(entry.path().filename());
    EXPECT_EQ(left,
              (std::set<std::string>{"ledger", ".part-1", "shift-0", "shift-1", "shift-7", "shift-2", "shift-link"}));
    EXPECT_EQ(Text(outside), "theirs");
    // What the ledger names now, oldest first: the newest is the last.
    EXPECT_EQ(Text(root + "/ledger"), "shift-1\nshift-7\nshift-2\n");
}

TEST_F(HostileFiles, TheGamesOwnFolderIsTightenedToItsOwnerAlone) {
    const std::string folder = root + "/open/semator";
    std::filesystem::create_directories(folder);
    chmod((root + "/open").c_str(), 0755);
    // Set outright, since the mode a new folder gets depends on the umask of whoever runs the
    // test.
    chmod(folder.c_str(), 0777);
    EXPECT_EQ(MakeFolders(folder), std::nullopt);
    EXPECT_EQ(ModeOf(folder), 0700u);
    // A folder above is the player's: left as it is.
    EXPECT_EQ(ModeOf(root + "/open"), 0755u);
    // A link to a folder elsewhere is the player's choice of place: the folder is left as it is.
    std::filesystem::create_directory(root + "/shared");
    chmod((root + "/shared").c_str(), 0755);
    std::filesystem::create_symlink(root + "/shared", root + "/linked");
    EXPECT_EQ(MakeFolders(root + "/linked"), std::nullopt);
    EXPECT_EQ(ModeOf(root + "/shared"), 0755u);
}

}  // namespace
}  // namespace semator::testing
