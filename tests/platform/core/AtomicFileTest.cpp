// The atomic file writer: the old file stays whole until the new one takes its name, and a
// failed write leaves the old file and no temp file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/AtomicFile.h"

using namespace kokoro;
namespace fs = std::filesystem;

namespace {
// Each test works in a folder of its own, named after the process id and the test, so runs side by
// side don't meet and Listing shows just what the test and the writer left.
struct AtomicFileTest : ::testing::Test {
    fs::path dir;
    std::string file;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kokoro-atomic-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that never reached TearDown may have left under the same name; a
        // missing folder is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file that can't be opened reads as an empty string, the same as an empty file.
    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Every name is followed by a space, so a folder holding one file gives "settings.json " and
    // an empty one gives "".
    static std::string Listing(const fs::path& d) {
        std::string names;
        for (const auto& e : fs::directory_iterator(d)) names += e.path().filename().string() + " ";
        return names;
    }
};

TEST_F(AtomicFileTest, TheOldFileIsWholeUntilTheRenameAndTheNewOneAfter) {
    // The unnamed stream closes at the end of this statement, so the old contents are on disk
    // before Write starts.
    std::ofstream(file) << "old contents";
    const std::string next(100000, 'n');
    std::string error;
    bool checked = false;
    // The callback runs once the temp file is written but before the rename; `checked` proves it
    // ran, since its expectations would otherwise be skipped unnoticed.
    ASSERT_TRUE(AtomicFile::Write(file, next, error, [&] {
        checked = true;
        EXPECT_EQ(Read(file), "old contents");
        EXPECT_EQ(Read(file + ".tmp"), next) << "the new contents are on disk before they take the name";
    })) << error;
    EXPECT_TRUE(checked);
    EXPECT_EQ(Read(file), next);
    EXPECT_EQ(Listing(dir), "settings.json ") << "no temp file left";
}

TEST_F(AtomicFileTest, AWriteThatFailsPartwayLeavesTheOldFileAndNoTempFile) {
    std::ofstream(file) << "old contents";
    // A disk that fills up partway: the process may write no more than 4 KiB to any file.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process; ignored, it turns
    // into a failed write that the writer can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone: an unprivileged process could not raise the hard one again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    bool ok = AtomicFile::Write(file, std::string(20000, 'x'), error);
    // Restored before the expectations, since the limit covers the whole process, including any
    // log file the test run writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("settings.json.tmp"), std::string::npos) << error;
    EXPECT_EQ(Read(file), "old contents");
    EXPECT_EQ(Listing(dir), "settings.json ");
}

TEST_F(AtomicFileTest, ARenameThatFailsLeavesWhatWasThereAndNoTempFile) {
    // The name is taken by a folder with something in it: nothing can replace it.
    fs::create_directories(dir / "settings.json" / "inside");
    std::string error;
    // The temp file can still be written beside the folder, so it is the rename that fails, as the
    // message checked below confirms.
    EXPECT_FALSE(AtomicFile::Write(file, "new", error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir / "settings.json" / "inside"));
    EXPECT_EQ(Listing(dir), "settings.json ");
}

TEST_F(AtomicFileTest, AWriteIntoAMissingFolderFailsCleanly) {
    std::string missing = (dir / "gone" / "settings.json").string();
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(missing, "new", error));
    EXPECT_NE(error.find("gone/settings.json.tmp"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "gone")) << "the writer makes no folders";
    EXPECT_EQ(Listing(dir), "");
}

TEST_F(AtomicFileTest, AFileWithoutAFolderInItsNameIsWrittenInTheWorkingFolder) {
    fs::path here = fs::current_path();
    fs::current_path(dir);
    std::string error;
    bool ok = AtomicFile::Write("plain.txt", "text", error);
    fs::current_path(here);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(Read((dir / "plain.txt").string()), "text");
}
// The data folder may be one others can write: a link planted under the temp name or the name
// itself is never written through, and the write still lands, as a file of its own.
TEST_F(AtomicFileTest, APlantedLinkIsNeverWrittenThrough) {
    const fs::path outside = dir / "outside.txt";
    struct Case {
        const char* what;
        std::string planted;
    } cases[] = {
        {"a link as the temp file", file + ".tmp"},
        {"a link as the file", file},
        {"a link to nowhere as the temp file", file + ".tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        fs::remove(file + ".tmp");
        std::ofstream(outside) << "not the game's";
        bool dangling = std::string(c.what).find("nowhere") != std::string::npos;
        fs::create_symlink(dangling ? dir / "nowhere" : outside, c.planted);
        std::string error;
        ASSERT_TRUE(AtomicFile::Write(file, "the settings", error)) << error;
        EXPECT_EQ(Read(outside.string()), "not the game's");
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(Read(file), "the settings");
        EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".tmp")));
    }
}

// A file put in place of the temp file while it is written does not take the name.
TEST_F(AtomicFileTest, ATempFileSwappedBeforeTheRenameIsNotRenamed) {
    std::ofstream(file) << "old contents";
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(file, "new", error, [&] {
        fs::remove(file + ".tmp");
        fs::create_symlink("/etc/passwd", file + ".tmp");
    }));
    EXPECT_EQ(Read(file), "old contents");
    EXPECT_FALSE(fs::is_symlink(file));
}
}  // namespace
