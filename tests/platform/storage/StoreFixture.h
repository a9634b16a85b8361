#pragma once
// A fresh data folder per test, the stores closed around it, and the log captured.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace storage_test {

namespace fs = std::filesystem;

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Storage::Close();
        tempDir.emplace("brambleton-store");
        dir = tempDir->path();
        ASSERT_FALSE(dir.empty());
        logCapture.emplace();
    }
    void TearDown() override {
        engine::Storage::Close();
        logCapture.reset();
        tempDir.reset();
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

    /// The log lines since the test began.
    std::vector<std::string> Log() const { return logCapture->lines(); }

    std::optional<testing_support::TempDir> tempDir;
    fs::path dir;
    std::optional<testing_support::LogCapture> logCapture;
};

/// Runs `body` in a forked child that cannot override file permissions (root drops to nobody), so a
/// read-only file or folder really is one. The child's stores start closed; the result is what `body`
/// returned: empty when all held, else what went wrong.
inline std::string RunWithoutPrivileges(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(fds[0]);
        std::string result;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                               setresuid(65534, 65534, 65534) != 0))
            result = "could not drop privileges";
        else
            result = body();
        engine::Storage::Close();
        (void)!write(fds[1], result.data(), result.size());
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child did not end cleanly)";
    return out;
}

/// Direct access to a store file, as the sqlite3 tool would have it.
class RawDb {
public:
    explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    bool Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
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

/// A file's whole content, byte for byte.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace storage_test
