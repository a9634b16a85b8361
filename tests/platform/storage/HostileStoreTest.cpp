// Stores as they may be found: hand-edited rows, files or folders that cannot be written, a file another
// program holds locked, and writers killed at any point.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

#include "StoreFixture.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/KillHarness.h"

using engine::DateTime;
using engine::Preferences;
using engine::SaveStore;
using storage_test::RawDb;
using storage_test::ReadAll;
using storage_test::RunWithoutPrivileges;
using storage_test::StoreFixture;
using testing_support::FaultyDisk;
namespace fs = std::filesystem;

namespace {

class HostileStoreTest : public StoreFixture {};

// Each row is put into a store with the real layout by hand, as the sqlite3 tool would; every read of
// it gives the default and none crashes.
TEST_F(HostileStoreTest, RowsOfTheWrongKindReadAsTheDefault) {
    struct Row {
        const char* name;
        const char* sql;  // the key is always 'K'
        bool exists;      // whether KeyExists counts the row
    };
    const Row rows[] = {
        {"type as a blob", "X'696E74', 5", false},
        {"type in capitals", "'INT', 5", false},
        {"type with a NUL inside", "CAST(X'696E7400' AS TEXT), 5", false},
        {"type empty", "'', 5", false},
        {"type unknown", "'long', 5", false},
        {"value NULL", "'int', NULL", true},
        {"value a blob", "'int', X'05'", true},
        {"value a real", "'int', 5.5", true},
        {"value out of 32 bits", "'int', -5000000000", true},
        {"bool out of range", "'bool', -1", true},
        {"datetime a number", "'datetime', 20261226", true},
        {"datetime out of range", "'datetime', '2026-13-45T99:99:99'", true},
        {"datetime with junk after", "'datetime', '2026-12-26T09:00:00 and more'", true},
        {"datetime empty", "'datetime', ''", true},
    };
    OpenStores();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const fs::path& file : {savePath(), prefsPath()}) {
            RawDb db(file);
            ASSERT_TRUE(db.Exec("DELETE FROM entries"));
            ASSERT_TRUE(db.Exec(std::string("INSERT INTO entries VALUES('K', ") + r.sql + ")")) << r.sql;
        }
        EXPECT_EQ(SaveStore::Load("K", -7), -7);
        EXPECT_EQ(SaveStore::Load("K", true), true);
        EXPECT_EQ(SaveStore::Load("K", false), false);
        EXPECT_EQ(SaveStore::Load("K", DateTime{42}), DateTime{42});
        EXPECT_EQ(SaveStore::KeyExists("K"), r.exists);
        EXPECT_EQ(Preferences::GetInt("K", -7), -7);
        EXPECT_EQ(Preferences::GetFloat("K", -7.0f), -7.0f);
        EXPECT_EQ(Preferences::GetString("K", "d"), "d");
        EXPECT_EQ(Preferences::HasKey("K"), r.exists);
        // A save replaces the row whatever it held.
        SaveStore::Save("K", 9);
        EXPECT_EQ(SaveStore::Load("K", -7), 9);
    }
    // A key kept as a blob is not the text key of the same bytes.
    ASSERT_TRUE(RawDb(savePath()).Exec("INSERT INTO entries VALUES(X'4B4B', 'int', 1)"));
    EXPECT_FALSE(SaveStore::KeyExists("KK"));
    EXPECT_TRUE(Log().empty()) << Log()[0];
}

// A store this process may read but not write: its values are played with, changes live in memory, one
// warning says so, and the file is left exactly as it was.
struct ReadOnlyCase {
    const char* name;
    mode_t fileMode, folderMode;
    bool leaveLog;  // a writer was killed, so the write-ahead log and its index are still beside the file
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlyStoreTest : public StoreFixture, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, IsPlayedFromMemoryAndLeftUntouched) {
    const ReadOnlyCase& c = GetParam();
    OpenStores();
    SaveStore::Save("StatGas", 3);
    Preferences::SetInt("LastLevel", 2);
    engine::Storage::Close();
    if (c.leaveLog) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!engine::Storage::Open(dir)) _exit(3);
            SaveStore::Save("TotalCoin", 77);
            std::raise(SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(fs::exists(dir / "save.db-wal"));
    }
    // Root ignores permissions; its stand-in owns the files, so that the modes mean what they say.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (geteuid() == 0) {
            ASSERT_EQ(chown(e.path().c_str(), 65534, 65534), 0);
        }
        const bool side = e.path().string().ends_with("-wal") || e.path().string().ends_with("-shm");
        chmod(e.path().c_str(), side ? 0644 : c.fileMode);
    }
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
    chmod(dir.c_str(), c.folderMode);
    const std::string saveBefore = ReadAll(savePath());
    const auto filesBefore = FilesStartingWith("");

    const std::string failure = RunWithoutPrivileges([&]() -> std::string {
        if (!engine::Storage::Open(dir)) return "Open said a store is not on disk";
        if (SaveStore::Load("StatGas", 0) != 3) return "StatGas is not the saved 3";
        if (Preferences::GetInt("LastLevel", 0) != 2) return "LastLevel is not the saved 2";
        if (c.leaveLog && SaveStore::Load("TotalCoin", 0) != 77) return "the logged TotalCoin is lost";
        SaveStore::Save("StatGas", 4);
        Preferences::SetInt("LastLevel", 3);
        if (SaveStore::Load("StatGas", 0) != 4) return "a change is not kept for the run";
        if (Log().size() != 2) return "expected one warning per store, got " + std::to_string(Log().size());
        for (const std::string& line : Log())
            if (line.find("read-only") == std::string::npos ||
                line.find("will not be saved") == std::string::npos)
                return "unexpected line: " + line;
        return {};
    });
    EXPECT_EQ(failure, "");

    EXPECT_EQ(ReadAll(savePath()), saveBefore);
    EXPECT_EQ(FilesStartingWith(""), filesBefore) << "nothing moved aside, nothing added";
    chmod(dir.c_str(), 0755);
    chmod(savePath().c_str(), 0644);
    chmod(prefsPath().c_str(), 0644);
    OpenStores();
    EXPECT_EQ(SaveStore::Load("StatGas", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0444, 0755, false},
                                           ReadOnlyCase{"ReadOnlyFolder", 0644, 0555, false},
                                           ReadOnlyCase{"ReadOnlyFileAndFolder", 0444, 0555, false},
                                           ReadOnlyCase{"ReadOnlyFolderWithALeftOverLog", 0644, 0555, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HostileStoreTest, ABrokenFileThatCannotBeWrittenIsMovedAsideOnlyWhereTheFolderAllows) {
    // Writable folder: the broken file can still be renamed, and a new store is made.
    std::ofstream(savePath()) << std::string(3000, 'j');
    chmod(savePath().c_str(), 0444);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
    chmod(dir.c_str(), 0755);
    std::string failure = RunWithoutPrivileges([&]() -> std::string {
        if (!engine::Storage::Open(dir)) return "Open failed";
        SaveStore::Save("TotalCoin", 5);
        return Log().size() == 1 && Log()[0].find("corrupt") != std::string::npos
                   ? ""
                   : "expected one corrupt line";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(FilesStartingWith("save.db.corrupt-").size(), 1u);

    // Read-only folder: nothing can be moved, so the run keeps that store in memory.
    engine::Storage::Close();
    fs::remove(savePath());
    std::ofstream(savePath()) << std::string(3000, 'k');
    chmod(dir.c_str(), 0555);
    failure = RunWithoutPrivileges([&]() -> std::string {
        (void)engine::Storage::Open(dir);
        SaveStore::Save("TotalCoin", 5);
        if (SaveStore::Load("TotalCoin", 0) != 5) return "the store in memory does not work";
        // The preference store cannot be created there either; it has a line of its own.
        int saveLines = 0;
        for (const std::string& line : Log())
            if (line.find("save.db") != std::string::npos) {
                if (line.find("could not be moved aside") == std::string::npos)
                    return "unexpected line: " + line;
                ++saveLines;
            }
        return saveLines == 1 ? "" : "expected one line for the save store";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadAll(savePath()), std::string(3000, 'k'));
}

TEST_F(HostileStoreTest, AStoreLockedByAnotherProgramIsLeftAloneForTheRun) {
    {
        RawDb db(savePath());
        ASSERT_TRUE(
            db.Exec("CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); "
                    "INSERT INTO entries VALUES('StatGas', 'int', 3)"));
    }
    const std::string before = ReadAll(savePath());
    RawDb holder(savePath());
    ASSERT_TRUE(holder.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"));
    EXPECT_FALSE(engine::Storage::Open(dir));
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("in use by another program"), std::string::npos) << Log()[0];
    SaveStore::Save("StatGas", 4);  // in memory
    EXPECT_EQ(SaveStore::Load("StatGas", 0), 4);
    engine::Storage::Close();
    holder.Exec("COMMIT");
    EXPECT_EQ(ReadAll(savePath()), before);
    EXPECT_TRUE(FilesStartingWith("save.db.").empty());
}

// Writers killed at random moments, mid-write included: every write that returned is there after the
// next open, the one in flight is there or not, and the store always opens cleanly.
TEST_F(HostileStoreTest, WritersKilledAtRandomPointsLoseNothingThatWasSaved) {
    constexpr int kTrials = 40;
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> delayMicros(0, 25000);
    int landedInFlight = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            if (!engine::Storage::Open(dir)) _exit(3);
            // The counter goes on from what the last trial left; each returned write is reported.
            for (int n = SaveStore::Load("Counter", 0) + 1;; ++n) {
                SaveStore::Save("Counter", n);
                Preferences::SetString("Echo", std::string(static_cast<std::size_t>(n % 500), 'e'));
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(4);
            }
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        int acknowledged = -1;
        for (int n; read(fds[0], &n, sizeof n) == sizeof n;) acknowledged = n;
        close(fds[0]);

        OpenStores();
        const int counter = SaveStore::Load("Counter", 0);
        if (acknowledged >= 0) {
            EXPECT_GE(counter, acknowledged);
            EXPECT_LE(counter, acknowledged + 1);
            landedInFlight += counter == acknowledged + 1;
        }
        EXPECT_TRUE(Log().empty()) << Log()[0];
        EXPECT_TRUE(FilesStartingWith("save.db.").empty());
        EXPECT_TRUE(FilesStartingWith("prefs.db.").empty());
        engine::Storage::Close();
    }
    RecordProperty("writes_in_flight_that_landed", landedInFlight);
}

}  // namespace

namespace {

constexpr int kGroupSize = 11;

std::string GroupKey(int i) {
    return "Group" + std::to_string(i);
}

/// Every key of the group as it is stored: one value for all, or "mixed".
std::string GroupState() {
    std::string first;
    for (int i = 0; i < kGroupSize; ++i) {
        const std::string v =
            SaveStore::KeyExists(GroupKey(i)) ? std::to_string(SaveStore::Load(GroupKey(i), -1)) : "absent";
        if (i == 0) first = v;
        if (v != first) return "mixed";
    }
    return first;
}

class CutTransactionTest : public StoreFixture, public ::testing::WithParamInterface<FaultyDisk::Cut> {
protected:
    FaultyDisk disk;
};

// A change of eleven keys, cut by each of its syncs in turn (and by every sync of the writes before and
// after it): the store holds the change whole or not at all, and opens cleanly.
TEST_P(CutTransactionTest, AChangeOfManyKeysLandsWholeOrNotAtAll) {
    int before = 0, after = 0;
    bool finished = false;
    for (int n = 1; !finished && n < 100; ++n) {
        SCOPED_TRACE("cut at sync " + std::to_string(n));
        OpenStores();
        for (int i = 0; i < kGroupSize; ++i) SaveStore::Save(GroupKey(i), 3);
        engine::Storage::Close();
        const testing_support::ChildEnd end = testing_support::RunChild([&](int fd) {
            if (!engine::Storage::Open(dir)) _exit(3);
            disk.CutAtSync(n, GetParam());
            {
                SaveStore::Transaction reset;
                for (int i = 0; i < kGroupSize; ++i) SaveStore::DeleteKey(GroupKey(i));
            }
            testing_support::ReportLine(fd, "reset");
            SaveStore::Save("After", 1);
            engine::Storage::Close();
            testing_support::ReportLine(fd, "done");
        });
        finished = end.exitedCleanly;
        ASSERT_TRUE(end.killed || finished);
        OpenStores();
        const std::string state = GroupState();
        if (!end.lines.empty())
            EXPECT_EQ(state, "absent") << "the reset returned";
        else
            EXPECT_TRUE(state == "3" || state == "absent") << state;
        before += state == "3";
        after += state == "absent";
        EXPECT_TRUE(Log().empty()) << Log()[0];
        EXPECT_TRUE(FilesStartingWith("save.db.").empty());
        engine::Storage::Close();
        fs::remove(savePath());
        fs::remove(savePath().string() + "-wal");
        fs::remove(savePath().string() + "-shm");
    }
    EXPECT_TRUE(finished) << "a cut past the last sync lets the writer finish";
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    RecordProperty("cuts_before", before);
    RecordProperty("cuts_after", after);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutTransactionTest,
                         ::testing::Values(FaultyDisk::Cut::Kill, FaultyDisk::Cut::PowerCut),
                         [](const auto& param) {
                             return param.param == FaultyDisk::Cut::Kill ? std::string("Kill")
                                                                         : std::string("PowerCut");
                         });

// Writers of eleven-key changes killed at random moments: each change is there whole or not at all.
TEST_F(HostileStoreTest, WritersOfChangesKilledAtRandomPointsNeverLeaveHalfAChange) {
    constexpr int kTrials = 40;
    std::mt19937 random(20261227);
    std::uniform_int_distribution<useconds_t> delayMicros(0, 25000);
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const testing_support::ChildEnd end = testing_support::RunChild(
            [&](int) {
                if (!engine::Storage::Open(dir)) _exit(3);
                for (int n = std::max(0, SaveStore::Load(GroupKey(0), 0)) + 1;; ++n) {
                    SaveStore::Transaction change;
                    for (int i = 0; i < kGroupSize; ++i) SaveStore::Save(GroupKey(i), n);
                    if (n % 3 == 0)
                        for (int i = 1; i < kGroupSize; ++i) SaveStore::DeleteKey(GroupKey(i));
                    // A nested scope commits nothing of its own.
                    SaveStore::Transaction nested;
                    if (n % 3 == 0)
                        for (int i = 1; i < kGroupSize; ++i) SaveStore::Save(GroupKey(i), n);
                }
            },
            delayMicros(random));
        ASSERT_TRUE(end.killed);
        OpenStores();
        EXPECT_NE(GroupState(), "mixed");
        EXPECT_TRUE(Log().empty()) << Log()[0];
        engine::Storage::Close();
    }
}

}  // namespace
