#pragma once
// A new folder under the system's temporary folder for one test, removed with all it holds at the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class TempDir {
public:
    /// "<temp>/<prefix>-XXXXXX"; an empty path, and a test failure, when none can be made.
    explicit TempDir(const std::string& prefix) {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(name.data()))
            path_ = name;
        else
            ADD_FAILURE() << "no temporary folder for " << prefix;
    }
    ~TempDir() {
        if (path_.empty()) return;
        std::error_code ec;
        // A test may have taken its own rights away to see the game cope.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
