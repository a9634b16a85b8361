// Stores on a disk that fails: full at start-up, full halfway through a run, or unable to read. None of
// these says anything about the file, so none may cost the player what was saved.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <fstream>

#include "StoreFixture.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/KillHarness.h"

using engine::Preferences;
using engine::SaveStore;
using storage_test::RawDb;
using storage_test::StoreFixture;
using testing_support::FaultyDisk;
namespace fs = std::filesystem;

namespace {

class FullDiskTest : public StoreFixture {
protected:
    /// A saved game: 500 coins, an upgrade and a setting, closed cleanly (no log beside the files).
    void SaveAGame() {
        OpenStores();
        SaveStore::Save("TotalCoin", 500);
        SaveStore::Save("UpgradeProgressEngine", 3);
        Preferences::SetInt("LastLevel", 2);
        engine::Storage::Close();
    }
    void ExpectTheSavedGame() {
        EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 500);
        EXPECT_EQ(SaveStore::Load("UpgradeProgressEngine", -1), 3);
        EXPECT_EQ(Preferences::GetInt("LastLevel", -1), 2);
    }
    /// Nothing renamed, nothing of the store's gone: only the two stores and their logs are there.
    void ExpectNothingMovedAside() {
        EXPECT_TRUE(FilesStartingWith("save.db.").empty());
        EXPECT_TRUE(FilesStartingWith("prefs.db.").empty());
    }
    int LinesWith(const std::string& text) const {
        int n = 0;
        for (const std::string& line : Log()) n += line.find(text) != std::string::npos;
        return n;
    }

    FaultyDisk disk;
};

TEST_F(FullDiskTest, AStoreOnAFullDiskIsPlayedFromMemoryAndLeftWhereItIs) {
    SaveAGame();
    disk.SetFull(true);
    ASSERT_TRUE(engine::Storage::Open(dir));
    ExpectTheSavedGame();
    ASSERT_EQ(Log().size(), 2u) << "one warning per store";
    for (const std::string& line : Log()) {
        EXPECT_NE(line.find("the disk is full"), std::string::npos) << line;
        EXPECT_NE(line.find("will not be saved"), std::string::npos) << line;
    }
    // The run goes on: changes count until the game ends, and no further line says so again.
    SaveStore::Save("TotalCoin", 470);
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 470);
    EXPECT_EQ(Log().size(), 2u);
    ExpectNothingMovedAside();

    engine::Storage::Close();
    disk.SetFull(false);
    logCapture->Clear();
    OpenStores();
    ExpectTheSavedGame();
    EXPECT_TRUE(Log().empty()) << Log()[0];
    ExpectNothingMovedAside();
}

TEST_F(FullDiskTest, ADiskThatFillsDuringTheRunKeepsWhatWasSavedAndWarnsOnce) {
    OpenStores();
    SaveStore::Save("TotalCoin", 500);
    SaveStore::Save("StatGas", 1);
    disk.SetFull(true);

    SaveStore::Save("TotalCoin", 470);
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 470) << "the run keeps the value it could not write";
    EXPECT_EQ(SaveStore::Load("StatGas", -1), 1) << "and every value saved before";
    {
        SaveStore::Transaction purchase;
        SaveStore::Save("TotalCoin", 440);
        SaveStore::Save("StatGas", 2);
    }
    SaveStore::DeleteKey("StatGas");
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 440);
    EXPECT_FALSE(SaveStore::KeyExists("StatGas"));
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("save.db could not be written (the disk is full)"), std::string::npos)
        << Log()[0];
    EXPECT_NE(Log()[0].find("will not be saved"), std::string::npos) << Log()[0];
    // The other store is on the same disk, and says so the first time it cannot write.
    Preferences::SetInt("LastLevel", 2);
    EXPECT_EQ(Preferences::GetInt("LastLevel", -1), 2);
    EXPECT_EQ(LinesWith("prefs.db could not be written"), 1);

    engine::Storage::Close();
    disk.SetFull(false);
    logCapture->Clear();
    OpenStores();
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 500);
    EXPECT_EQ(SaveStore::Load("StatGas", -1), 1);
    EXPECT_TRUE(Log().empty()) << Log()[0];
    ExpectNothingMovedAside();
}

TEST_F(FullDiskTest, ATransactionTheFullDiskRefusesIsKeptWholeForTheRun) {
    OpenStores();
    SaveStore::Save("TotalCoin", 500);
    {
        SaveStore::Transaction purchase;
        SaveStore::Save("TotalCoin", 470);
        SaveStore::Save("UpgradeProgressShield", 1);
        disk.SetFull(true);  // the commit is what fails
        SaveStore::Save("StatShield", 1);
        EXPECT_EQ(SaveStore::Load("UpgradeProgressShield", -1), 1) << "seen before the commit";
    }
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 470);
    EXPECT_EQ(SaveStore::Load("UpgradeProgressShield", -1), 1);
    EXPECT_EQ(SaveStore::Load("StatShield", -1), 1);
    EXPECT_EQ(LinesWith("could not be written"), 1);

    engine::Storage::Close();
    disk.SetFull(false);
    OpenStores();
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 500);
    EXPECT_FALSE(SaveStore::KeyExists("UpgradeProgressShield"));
    EXPECT_FALSE(SaveStore::KeyExists("StatShield"));
}

TEST_F(FullDiskTest, ALogLeftByAKilledWriterIsReadOnAFullDiskAndKept) {
    SaveAGame();
    testing_support::ChildEnd end = testing_support::RunChild([&](int) {
        if (!engine::Storage::Open(dir)) _exit(3);
        SaveStore::Save("TotalCoin", 530);
        std::raise(SIGKILL);
    });
    ASSERT_TRUE(end.killed);
    ASSERT_TRUE(fs::exists(savePath().string() + "-wal"));
    // Nor can the log's index grow: the copy reads the log itself.
    fs::remove(savePath().string() + "-shm");
    disk.SetFull(true);
    ASSERT_TRUE(engine::Storage::Open(dir));
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 530);
    EXPECT_EQ(LinesWith("the disk is full"), 2);
    ExpectNothingMovedAside();

    engine::Storage::Close();
    disk.SetFull(false);
    logCapture->Clear();
    OpenStores();
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 530);
    EXPECT_TRUE(Log().empty()) << Log()[0];
}

TEST_F(FullDiskTest, ADiskThatCannotBeReadLeavesTheStoresAsTheyAre) {
    SaveAGame();
    const std::string before = storage_test::ReadAll(savePath());
    disk.SetReadErrors(true);
    EXPECT_FALSE(engine::Storage::Open(dir));
    EXPECT_EQ(LinesWith("could not be read"), 2) << ::testing::PrintToString(Log());
    EXPECT_EQ(LinesWith("left as it is"), 2);
    SaveStore::Save("TotalCoin", 7);  // in memory, for this run
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 7);
    engine::Storage::Close();
    disk.SetReadErrors(false);
    EXPECT_TRUE(storage_test::ReadAll(savePath()) == before) << "the file is not as it was";
    ExpectNothingMovedAside();
    OpenStores();
    ExpectTheSavedGame();
}

TEST_F(FullDiskTest, AFirstLaunchOnAFullDiskPlaysInMemoryAndTheNextLaunchStartsTheStores) {
    disk.SetFull(true);
    EXPECT_FALSE(engine::Storage::Open(dir));
    EXPECT_EQ(LinesWith("could not be created (the disk is full)"), 2) << ::testing::PrintToString(Log());
    SaveStore::Save("TotalCoin", 25);
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 25);
    engine::Storage::Close();
    disk.SetFull(false);
    logCapture->Clear();
    OpenStores();
    SaveStore::Save("TotalCoin", 26);
    Reopen();
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 26);
    EXPECT_TRUE(Log().empty()) << Log()[0];
    ExpectNothingMovedAside();
}

// The same on a real file system of 1 MiB, filled to the last byte: in a child of its own, with a mount
// that nothing else sees. Skipped where the machine does not let a test mount one.
TEST_F(StoreFixture, OnARealFullFileSystemTheSavedGameIsKept) {
    testing_support::ChildEnd end = testing_support::RunChild([&](int fd) {
        auto fail = [fd](const std::string& why) {
            testing_support::ReportLine(fd, why);
            _exit(0);
        };
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") != 0)
            fail("skip");
        if (!engine::Storage::Open(dir)) fail("the stores did not open");
        SaveStore::Save("TotalCoin", 500);
        Preferences::SetInt("LastLevel", 2);
        engine::Storage::Close();
        {
            std::ofstream filler(dir / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), block.size())) {
            }
        }
        logCapture->Clear();
        if (!engine::Storage::Open(dir)) fail("Open failed on the full disk");
        if (SaveStore::Load("TotalCoin", 0) != 500) fail("the coins are not the saved 500");
        SaveStore::Save("TotalCoin", 470);
        if (SaveStore::Load("TotalCoin", 0) != 470) fail("the run lost a change");
        engine::Storage::Close();
        if (!FilesStartingWith("save.db.").empty()) fail("the save store was moved aside");
        fs::remove(dir / "filler");
        if (!engine::Storage::Open(dir)) fail("the stores did not open with room again");
        if (SaveStore::Load("TotalCoin", 0) != 500) fail("the saved coins are gone");
        if (Preferences::GetInt("LastLevel", 0) != 2) fail("the saved level is gone");
        engine::Storage::Close();
        fail("");
    });
    ASSERT_TRUE(end.exitedCleanly);
    ASSERT_EQ(end.lines.size(), 1u);
    if (end.lines[0] == "skip") GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(end.lines[0], "");
}

}  // namespace
