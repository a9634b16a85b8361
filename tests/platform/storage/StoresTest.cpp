#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>

#include "StoreFixture.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SaveStore.h"

using engine::DateTime;
using engine::Preferences;
using engine::SaveStore;
using storage_test::RawDb;
using storage_test::StoreFixture;

namespace {

class StoresTest : public StoreFixture {};

TEST_F(StoresTest, OpenCreatesBothFilesWithTheEntriesTable) {
    OpenStores();
    for (auto path : {prefsPath(), savePath()}) {
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        RawDb db(path);
        EXPECT_EQ(db.Scalar("SELECT sql FROM sqlite_master WHERE name = 'entries'"),
                  "CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM entries"), "0");
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(StoresTest, ValuesSurviveReopeningFromDisk) {
    OpenStores();
    const DateTime when = DateTime::FromParts(2026, 12, 26, 8, 30, 5).AddSeconds(0.25);
    Preferences::SetInt("LastLevel", 2);
    Preferences::SetFloat("Volume", 0.75f);
    Preferences::SetString("Name", "Bramble");
    SaveStore::Save("TotalCoin", 123);
    SaveStore::Save("MoveTutorialActive", true);
    SaveStore::Save("LastGameTime", when);
    Reopen();
    EXPECT_EQ(Preferences::GetInt("LastLevel", -1), 2);
    EXPECT_EQ(Preferences::GetFloat("Volume", -1.0f), 0.75f);
    EXPECT_EQ(Preferences::GetString("Name", "x"), "Bramble");
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 123);
    EXPECT_TRUE(SaveStore::Load("MoveTutorialActive", false));
    EXPECT_EQ(SaveStore::Load("LastGameTime", DateTime{}), when);
}

TEST_F(StoresTest, FilesHoldTheDocumentedRepresentation) {
    OpenStores();
    Preferences::SetInt("i", -7);
    Preferences::SetFloat("f", 1.5f);
    Preferences::SetString("s", "text");
    SaveStore::Save("n", 40);
    SaveStore::Save("b", false);
    SaveStore::Save("d", DateTime::FromParts(2026, 1, 2, 3, 4, 5));
    struct Row {
        std::filesystem::path file;
        const char* key;
        const char* expected;  // type|typeof(value)|value
    };
    const Row rows[] = {
        {prefsPath(), "i", "int|integer|-7"},   {prefsPath(), "f", "float|real|1.5"},
        {prefsPath(), "s", "string|text|text"}, {savePath(), "n", "int|integer|40"},
        {savePath(), "b", "bool|integer|0"},    {savePath(), "d", "datetime|text|2026-01-02T03:04:05"},
    };
    for (const Row& r : rows) {
        RawDb db(r.file);
        EXPECT_EQ(
            db.Scalar(std::string(
                          "SELECT type || '|' || typeof(value) || '|' || value FROM entries WHERE key = '") +
                      r.key + "'"),
            r.expected)
            << r.key;
    }
}

TEST_F(StoresTest, AValueOfAnotherTypeReadsAsTheDefault) {
    OpenStores();
    Preferences::SetInt("AnInt", 5);
    Preferences::SetFloat("AFloat", 2.5f);
    Preferences::SetString("AString", "7");
    SaveStore::Save("SavedInt", 1);
    SaveStore::Save("SavedBool", true);
    SaveStore::Save("SavedTime", DateTime::FromParts(2026, 5, 5));

    EXPECT_EQ(Preferences::GetFloat("AnInt", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::GetString("AnInt", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("AFloat", -1), -1);
    EXPECT_EQ(Preferences::GetInt("AString", -1), -1);
    EXPECT_FALSE(SaveStore::Load("SavedInt", false));
    EXPECT_EQ(SaveStore::Load("SavedBool", -1), -1);
    EXPECT_EQ(SaveStore::Load("SavedTime", 9), 9);
    EXPECT_EQ(SaveStore::Load("SavedInt", DateTime{42}), DateTime{42});
    // The two stores are separate files: a key of one is absent from the other.
    EXPECT_FALSE(SaveStore::KeyExists("AnInt"));
    EXPECT_FALSE(Preferences::HasKey("SavedInt"));
    // Has-key holds whatever the type; a set of another type replaces the old value.
    EXPECT_TRUE(Preferences::HasKey("AString"));
    Preferences::SetInt("AString", 3);
    EXPECT_EQ(Preferences::GetInt("AString", -1), 3);
    EXPECT_EQ(Preferences::GetString("AString", "gone"), "gone");
}

TEST_F(StoresTest, DeleteRemovesAKeyAndIgnoresAnAbsentOne) {
    OpenStores();
    SaveStore::Save("Stat", 3);
    Preferences::SetInt("Pref", 3);
    SaveStore::DeleteKey("Stat");
    Preferences::DeleteKey("Pref");
    SaveStore::DeleteKey("NeverThere");
    Preferences::DeleteKey("NeverThere");
    EXPECT_FALSE(SaveStore::KeyExists("Stat"));
    EXPECT_FALSE(Preferences::HasKey("Pref"));
    EXPECT_EQ(SaveStore::Load("Stat", 0), 0);
    Reopen();
    EXPECT_FALSE(SaveStore::KeyExists("Stat"));
    EXPECT_TRUE(Log().empty());
}

TEST_F(StoresTest, KeysAreStoredLiterally) {
    OpenStores();
    const std::string keys[] = {"'; DROP TABLE entries; --", "a\"b",  "",
                                "key with spaces",           "Stat%", "Ünïcødé"};
    int n = 0;
    for (const auto& k : keys) SaveStore::Save(k, ++n);
    SaveStore::Save("Stat_", 99);
    n = 0;
    for (const auto& k : keys) EXPECT_EQ(SaveStore::Load(k, -1), ++n) << k;
    SaveStore::DeleteKey("Stat%");  // not a pattern
    EXPECT_EQ(SaveStore::Load("Stat_", -1), 99);
    RawDb db(savePath());
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM entries"), "6");
}

TEST_F(StoresTest, HandEditedValuesOutsideTheLayoutReadAsTheDefault) {
    OpenStores();
    {
        RawDb db(savePath());
        ASSERT_TRUE(db.Exec(
            "INSERT INTO entries VALUES('Big', 'int', 5000000000), ('Two', 'bool', 2), "
            "('BadTime', 'datetime', 'yesterday'), ('TextInt', 'int', 'five'), ('Edited', 'int', 77)"));
        RawDb prefs(prefsPath());
        ASSERT_TRUE(prefs.Exec("INSERT INTO entries VALUES('WholeFloat', 'float', 2)"));
    }
    EXPECT_EQ(SaveStore::Load("Big", -1), -1);
    EXPECT_TRUE(SaveStore::Load("Two", true));
    EXPECT_FALSE(SaveStore::Load("Two", false));
    EXPECT_EQ(SaveStore::Load("BadTime", DateTime{1}), DateTime{1});
    EXPECT_EQ(SaveStore::Load("TextInt", -1), -1);
    EXPECT_EQ(SaveStore::Load("Edited", -1), 77);
    EXPECT_EQ(Preferences::GetFloat("WholeFloat", -1.0f), 2.0f);
}

TEST_F(StoresTest, WithoutAFolderTheStoresWorkInMemory) {
    SaveStore::Save("TotalCoin", 5);
    Preferences::SetString("k", "v");
    EXPECT_EQ(SaveStore::Load("TotalCoin", 0), 5);
    EXPECT_EQ(Preferences::GetString("k"), "v");
    engine::Storage::Close();
    EXPECT_FALSE(SaveStore::KeyExists("TotalCoin"));
    EXPECT_TRUE(engine::Storage::DataDir().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(StoresTest, AWriteSurvivesAKillRightAfterItReturns) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!engine::Storage::Open(dir)) _exit(3);
        SaveStore::Save("TotalCoin", 1);
        SaveStore::Save("TotalCoin", 21);
        Preferences::SetInt("LastLevel", 2);
        std::raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    OpenStores();
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 21);
    EXPECT_EQ(Preferences::GetInt("LastLevel", -1), 2);
    EXPECT_TRUE(Log().empty());
}

TEST_F(StoresTest, ATransactionReachesTheFileWhenItsOutermostScopeEnds) {
    OpenStores();
    SaveStore::Save("TotalCoin", 100);
    SaveStore::Save("StatGas", 2);
    RawDb other(savePath());  // another program looking at the file, as the sqlite3 tool would
    {
        SaveStore::Transaction purchase;
        SaveStore::Save("TotalCoin", 70);
        {
            SaveStore::Transaction levels;
            SaveStore::Save("UpgradeProgressEngine", 1);
            SaveStore::DeleteKey("StatGas");
        }
        EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 70) << "the game reads its own changes at once";
        EXPECT_FALSE(SaveStore::KeyExists("StatGas"));
        EXPECT_EQ(other.Scalar("SELECT value FROM entries WHERE key = 'TotalCoin'"), "100");
        EXPECT_EQ(other.Scalar("SELECT count(*) FROM entries WHERE key = 'UpgradeProgressEngine'"), "0")
            << "an inner scope commits nothing";
    }
    EXPECT_EQ(other.Scalar("SELECT value FROM entries WHERE key = 'TotalCoin'"), "70");
    EXPECT_EQ(other.Scalar("SELECT value FROM entries WHERE key = 'UpgradeProgressEngine'"), "1");
    EXPECT_EQ(other.Scalar("SELECT count(*) FROM entries WHERE key = 'StatGas'"), "0");
    Reopen();
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 70);
    EXPECT_TRUE(Log().empty()) << Log()[0];
}

TEST_F(StoresTest, ATransactionWorksOnTheStoresInMemory) {
    {
        SaveStore::Transaction change;
        SaveStore::Save("TotalCoin", 5);
        SaveStore::Save("StatGas", 1);
    }
    SaveStore::Save("TotalCoin", 6);
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 6);
    EXPECT_EQ(SaveStore::Load("StatGas", -1), 1);
    EXPECT_TRUE(Log().empty()) << Log()[0];
}

TEST_F(StoresTest, DataFolderIsCreatedWhenMissing) {
    dir /= "nested/deeper";
    OpenStores();
    EXPECT_TRUE(std::filesystem::exists(savePath()));
    EXPECT_EQ(engine::Storage::DataDir(), dir);
}

}  // namespace
