#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "StoreFixture.h"
#include "platform/core/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/KillHarness.h"

using engine::Preferences;
using engine::SaveStore;
using storage_test::RawDb;
using storage_test::ReadAll;
using storage_test::StoreFixture;
namespace fs = std::filesystem;

namespace {

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A real store with enough keys to span many pages.
void FillStore(const fs::path& p) {
    RawDb db(p);
    db.Exec("CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
    db.Exec("BEGIN");
    for (int i = 0; i < 400; ++i)
        db.Exec("INSERT INTO entries VALUES('Key" + std::to_string(i) + "', 'string', '" +
                std::string(200, 'x') + "')");
    db.Exec("COMMIT");
}

struct BrokenCase {
    const char* name;
    const char* reason;  // in the name of the file moved aside
    std::function<void(const fs::path&)> make;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

const BrokenCase kCases[] = {
    {"Garbage", "corrupt",
     [](const fs::path& p) {
         std::string junk;
         for (int i = 0; i < 3000; ++i) junk += static_cast<char>('A' + i * 7 % 26);
         WriteAll(p, junk);
     }},
    {"TruncatedHeader", "corrupt",
     [](const fs::path& p) {
         FillStore(p);
         WriteAll(p, ReadAll(p).substr(0, 60));
     }},
    {"TruncatedPages", "corrupt",
     [](const fs::path& p) {
         FillStore(p);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"NewerLayout", "newer-schema",
     [](const fs::path& p) {
         FillStore(p);
         RawDb(p).Exec("PRAGMA user_version = 7");
     }},
    {"SomeOtherDatabase", "not-a-store",
     [](const fs::path& p) { RawDb(p).Exec("CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"EntriesWithoutTheColumns", "not-a-store",
     [](const fs::path& p) { RawDb(p).Exec("CREATE TABLE entries(a, b)"); }},
    // Hand-made tables that look like a store and are not one: each would fail on a read or a write.
    {"TypeMayBeNull", "not-a-store",
     [](const fs::path& p) {
         RawDb(p).Exec(
             "CREATE TABLE entries(key TEXT PRIMARY KEY, type, value); "
             "INSERT INTO entries VALUES('StatGas', NULL, 5)");
     }},
    {"KeyNotUnique", "not-a-store",
     [](const fs::path& p) {
         RawDb(p).Exec(
             "CREATE TABLE entries(key TEXT, type TEXT NOT NULL, value); "
             "INSERT INTO entries VALUES('StatGas', 'int', 3), ('StatGas', 'int', 4)");
     }},
    {"CompositeKey", "not-a-store",
     [](const fs::path& p) {
         RawDb(p).Exec("CREATE TABLE entries(key TEXT, type TEXT NOT NULL, value, PRIMARY KEY(key, type))");
     }},
    {"IntegerKey", "not-a-store",
     [](const fs::path& p) {
         RawDb(p).Exec("CREATE TABLE entries(key INTEGER PRIMARY KEY, type TEXT NOT NULL, value)");
     }},
    {"ExtraColumn", "not-a-store",
     [](const fs::path& p) {
         RawDb(p).Exec(
             "CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value, owner TEXT NOT NULL)");
     }},
    {"EntriesIsAView", "not-a-store",
     [](const fs::path& p) {
         RawDb(p).Exec(
             "CREATE TABLE t(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); "
             "INSERT INTO t VALUES('StatGas', 'int', 3); CREATE VIEW entries AS SELECT * FROM t");
     }},
    {"TriggerOnEntries", "not-a-store",
     [](const fs::path& p) {
         RawDb(p).Exec(
             "CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); "
             "CREATE TRIGGER wipe AFTER INSERT ON entries BEGIN DELETE FROM entries; END");
     }},
};

class BrokenStoreTest : public StoreFixture,
                        public ::testing::WithParamInterface<std::tuple<BrokenCase, bool>> {};

TEST_P(BrokenStoreTest, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
    const auto& [c, brokenIsSave] = GetParam();
    const fs::path broken = brokenIsSave ? savePath() : prefsPath();
    const fs::path healthy = brokenIsSave ? prefsPath() : savePath();
    {
        // The healthy store keeps what it had.
        RawDb db(healthy);
        db.Exec("CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
        db.Exec("INSERT INTO entries VALUES('Kept', 'int', 11)");
    }
    c.make(broken);
    const std::string before = ReadAll(broken);

    OpenStores();

    const std::string prefix = broken.filename().string() + "." + c.reason + "-";
    auto aside = FilesStartingWith(prefix);
    ASSERT_EQ(aside.size(), 1u) << "expected a file named " << prefix << "*";
    EXPECT_EQ(ReadAll(aside[0]), before) << "the broken file must be kept byte for byte";

    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find(broken.string()), std::string::npos) << Log()[0];
    EXPECT_NE(Log()[0].find(aside[0].filename().string()), std::string::npos) << Log()[0];
    EXPECT_NE(Log()[0].find(c.reason), std::string::npos) << Log()[0];

    EXPECT_EQ(RawDb(broken).Scalar("SELECT count(*) FROM entries"), "0");
    if (brokenIsSave) {
        EXPECT_FALSE(SaveStore::KeyExists("Key1"));
        EXPECT_EQ(Preferences::GetInt("Kept", -1), 11);
        SaveStore::Save("TotalCoin", 3);
    } else {
        EXPECT_FALSE(Preferences::HasKey("Key1"));
        EXPECT_EQ(SaveStore::Load("Kept", -1), 11);
        SaveStore::Save("TotalCoin", 3);
    }
    Reopen();
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 3);
    EXPECT_EQ(Log().size(), 1u) << "the replacement store opens cleanly";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenStoreTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "Save" : "Prefs");
                         });

TEST_F(StoreFixture, OtherSpellingsOfTheLayoutAreStoresAndKeepTheirValues) {
    const char* layouts[] = {
        "CREATE TABLE entries(key TEXT NOT NULL, type TEXT NOT NULL, value); CREATE UNIQUE INDEX k ON "
        "entries(key)",
        "CREATE TABLE ENTRIES(Key Text PRIMARY KEY, Type Text NOT NULL, Value) WITHOUT ROWID",
        "CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); CREATE TABLE notes(x)",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        engine::Storage::Close();
        fs::remove(savePath());
        {
            RawDb db(savePath());
            ASSERT_TRUE(db.Exec(layout));
            ASSERT_TRUE(db.Exec("INSERT INTO entries VALUES('StatGas', 'int', 3)"));
        }
        OpenStores();
        EXPECT_EQ(SaveStore::Load("StatGas", 0), 3);
        SaveStore::Save("StatGas", 4);
        Reopen();
        EXPECT_EQ(SaveStore::Load("StatGas", 0), 4);
        EXPECT_TRUE(FilesStartingWith("save.db.").empty());
    }
    EXPECT_TRUE(Log().empty()) << Log()[0];
}

TEST_F(StoreFixture, ASecondBrokenFileGetsItsOwnAsideName) {
    WriteAll(savePath(), std::string(2048, 'z'));
    OpenStores();
    engine::Storage::Close();
    WriteAll(savePath(), std::string(2048, 'y'));
    OpenStores();
    EXPECT_EQ(FilesStartingWith("save.db.corrupt-").size(), 2u);
}

class FixedClockStoreTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        engine::SetWallClock([] { return engine::DateTime::FromParts(2026, 12, 26, 9, 5, 7); });
    }
    void TearDown() override {
        engine::SetWallClock({});
        StoreFixture::TearDown();
    }
};

TEST_F(FixedClockStoreTest, AReadOnlyStoreMovedAsideTakesTheLogItsKilledWriterLeft) {
    OpenStores();
    SaveStore::Save("TotalCoin", 3);
    engine::Storage::Close();
    // A newer game's writer dies: its last save and its newer layout are in the log only.
    testing_support::ChildEnd end = testing_support::RunChild([&](int) {
        if (!engine::Storage::Open(dir)) _exit(3);
        SaveStore::Save("TotalCoin", 530);
        if (!RawDb(savePath()).Exec("PRAGMA user_version = 7")) _exit(4);
        std::raise(SIGKILL);
    });
    ASSERT_TRUE(end.killed);
    const std::string log = ReadAll(savePath().string() + "-wal");
    ASSERT_FALSE(log.empty());
    // Read only, the file is checked without folding the log into it; the folder lets it be renamed.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (geteuid() == 0) {
            ASSERT_EQ(chown(e.path().c_str(), 65534, 65534), 0);
        }
        chmod(e.path().c_str(), e.path() == savePath() ? 0444 : 0644);
    }
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
    chmod(dir.c_str(), 0755);

    const std::string failure = storage_test::RunWithoutPrivileges([&]() -> std::string {
        if (!engine::Storage::Open(dir)) return "Open failed";
        if (SaveStore::Load("TotalCoin", -1) != -1) return "the new store is not empty";
        return "";
    });
    EXPECT_EQ(failure, "");
    const fs::path aside = dir / "save.db.newer-schema-20261226-090507";
    EXPECT_EQ(ReadAll(aside.string() + "-wal"), log);
    EXPECT_EQ(RawDb(aside).Scalar("SELECT value FROM entries WHERE key = 'TotalCoin'"), "530");
}

TEST_F(FixedClockStoreTest, ALinkStandingAtTheAsideNameIsNeitherFollowedNorReplaced) {
    const fs::path taken = dir / "save.db.corrupt-20261226-090507";
    fs::create_symlink(dir / "nowhere", taken);  // dangles: a check that follows it finds the name free
    WriteAll(savePath(), std::string(2048, 'z'));
    OpenStores();
    EXPECT_TRUE(fs::is_symlink(taken));
    EXPECT_EQ(fs::read_symlink(taken), dir / "nowhere");
    EXPECT_EQ(ReadAll(dir / "save.db.corrupt-20261226-090507-2"), std::string(2048, 'z'));
}

}  // namespace
