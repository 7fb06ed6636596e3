#include "host/state_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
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

class StateFilesInFolder : public ::testing::Test {
protected:
    static unsigned ModeOf(const std::string& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }
    TemporaryFolder folder;
    const std::string& root = folder.Path();
};

TEST_F(StateFilesInFolder, FoldersAreMadeForTheOwnerAlone) {
    const std::string folder = root + "/a/b/semator";
    EXPECT_EQ(MakeFolders(folder), std::nullopt);
    EXPECT_EQ(ModeOf(root + "/a"), 0700u);
    EXPECT_EQ(ModeOf(root + "/a/b"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    // Again: nothing to do.
    EXPECT_EQ(MakeFolders(folder), std::nullopt);
    std::ofstream(root + "/file") << "x";
    EXPECT_NE(MakeFolders(root + "/file"), std::nullopt);
}

TEST_F(StateFilesInFolder, FileErrorsAreLinesNeverExceptions) {
    // A file where a folder should be stops everyone, whoever runs the test.
    std::ofstream(root + "/file") << "x";
    const std::string blocked = root + "/file/state/semator";
    const std::optional<std::string> made = MakeFolders(blocked);
    ASSERT_TRUE(made);
    EXPECT_NE(made->find(root + "/file/state"), std::string::npos) << *made;
    EXPECT_EQ(made->find('\n'), std::string::npos);
    EXPECT_TRUE(WriteWholeFile(blocked + "/x.rec", {1, 2, 3}, 0600));
    EXPECT_TRUE(AppendLine(blocked + "/scores", "line"));
    KeepNewest(blocked, "shift-", ".rec", 20);
}

TEST_F(StateFilesInFolder, AWholeFileIsWrittenOrNot) {
    const std::string path = root + "/shift.rec";
    EXPECT_EQ(WriteWholeFile(path, {1, 2, 3}, 0600), std::nullopt);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(WriteWholeFile(path, {4, 5}, 0600), std::nullopt);
    const auto read = ReadWholeFile(path, 100);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(read));
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(read), (std::vector<std::uint8_t>{4, 5}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()), 1)
        << "no part left behind";
    EXPECT_TRUE(std::get<FileFault>(ReadWholeFile(root + "/none", 100)).missing);
    EXPECT_FALSE(std::get<FileFault>(ReadWholeFile(root, 100)).missing);
    EXPECT_NE(std::get<FileFault>(ReadWholeFile(path, 1)).what.find("too large"), std::string::npos);
    EXPECT_TRUE(WriteWholeFile(root + "/none/x.rec", {1}, 0600));
}

TEST_F(StateFilesInFolder, LinesAppendedTogetherAllLand) {
    const std::string path = root + "/scores";
    constexpr int kWriters = 4;
    constexpr int kLines = 200;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < kLines; ++i) {
                if (AppendLine(path,
                               "writer " + std::to_string(w) + " line " + std::to_string(i) + std::string(200, '.')))
                    _exit(1);
            }
            _exit(0);
        }
        writers.push_back(pid);
    }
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
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kWriters * kLines));
}

TEST_F(StateFilesInFolder, OnlyTheNewestRecordingsAreKept) {
    for (int i = 10; i < 35; ++i) std::ofstream(root + "/shift-2025030" + std::to_string(i) + ".rec") << i;
    std::ofstream(root + "/notes.txt") << "mine";
    std::ofstream(root + "/shift-.rec") << "too short to be one";
    KeepNewest(root, "shift-", ".rec", 20);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(root)) left.insert(entry.path().filename());
    EXPECT_EQ(left.size(), 22u);
    EXPECT_TRUE(left.count("notes.txt"));
    EXPECT_TRUE(left.count("shift-.rec"));
    EXPECT_FALSE(left.count("shift-202503014.rec"));
    EXPECT_TRUE(left.count("shift-202503015.rec"));
    EXPECT_TRUE(left.count("shift-202503034.rec"));
    // What is left, oldest first: the newest is the last.
    const std::vector<std::string> kept = FilesByAge(root, "shift-", ".rec");
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front(), "shift-202503015.rec");
    EXPECT_EQ(kept.back(), "shift-202503034.rec");
}

}  // namespace
}  // namespace semator::testing
