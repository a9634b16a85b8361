#pragma once
// A fresh data folder per test, the stores closed around it, and the log captured.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

namespace storage_test {

namespace fs = std::filesystem;

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Storage::Close();
        std::string tmpl = (fs::temp_directory_path() / "brambleton-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        engine::Storage::Close();
        engine::Log::SetSink({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void OpenStores() { ASSERT_TRUE(engine::Storage::Open(dir)); }
    void Reopen() {
        engine::Storage::Close();
        OpenStores();
    }
    fs::path prefsPath() const { return dir / "prefs.db"; }
    fs::path savePath() const { return dir / "save.db"; }
    /// Every file in the folder whose name starts with prefix.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }

    fs::path dir;
    std::vector<std::string> log;
};

/// Direct access to a store file, as the sqlite3 tool would have it.
class RawDb {
public:
    explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    /// The first column of the first row as text, "<none>" without a row, "<error>" on failure.
    std::string Scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return "<error>";
        std::string out = "<none>";
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            auto* t = sqlite3_column_text(stmt, 0);
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        } else if (rc != SQLITE_DONE) {
            out = "<error>";
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace storage_test
