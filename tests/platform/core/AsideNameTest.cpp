// A file moved out of the way keeps its bytes and its own name; nothing already there is replaced.

#include "platform/core/AsideName.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Time.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AsideNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWallClock([] { return DateTime::FromParts(2026, 12, 26, 9, 5, 7); });
        dir = temp.path();
    }
    void TearDown() override { SetWallClock({}); }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testing_support::TempDir temp{"brambleton-aside"};
    fs::path dir;
};

TEST_F(AsideNameTest, TheNameCarriesTheReasonAndTheLocalTime) {
    EXPECT_EQ(AsideName(dir / "save.db", "corrupt"), dir / "save.db.corrupt-20261226-090507");
    EXPECT_EQ(AsideName("notifications.json", "unreadable"), "notifications.json.unreadable-20261226-090507");
}

TEST_F(AsideNameTest, WhateverStandsThereIsMovedAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::file_type type;  // of what arrives beside it
    };
    const Case cases[] = {
        {"a file", [](const fs::path& p) { Write(p, "bytes"); }, fs::file_type::regular},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         fs::file_type::directory},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a link, not followed", [&](const fs::path& p) { fs::create_symlink(dir / "target", p); },
         fs::file_type::symlink},
    };
    Write(dir / "target", "kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir / c.name;
        c.make(p);
        std::string error;
        const fs::path aside = MoveAside(p, "unreadable", error);
        ASSERT_FALSE(aside.empty()) << error;
        EXPECT_EQ(aside.filename().string(), std::string(c.name) + ".unreadable-20261226-090507");
        EXPECT_FALSE(fs::exists(fs::symlink_status(p)));
        EXPECT_EQ(fs::symlink_status(aside).type(), c.type);
    }
    EXPECT_EQ(Read(dir / "a file.unreadable-20261226-090507"), "bytes");
    EXPECT_EQ(Read(dir / "target"), "kept");
}

TEST_F(AsideNameTest, ASecondFileInTheSameSecondGetsTheNextNumberAndTheFirstIsKept) {
    const fs::path p = dir / "notifications.json";
    std::string error;
    for (const char* text : {"first", "second", "third"}) {
        Write(p, text);
        ASSERT_FALSE(MoveAside(p, "unreadable", error).empty()) << error;
    }
    EXPECT_EQ(Read(dir / "notifications.json.unreadable-20261226-090507"), "first");
    EXPECT_EQ(Read(dir / "notifications.json.unreadable-20261226-090507-2"), "second");
    EXPECT_EQ(Read(dir / "notifications.json.unreadable-20261226-090507-3"), "third");
}

TEST_F(AsideNameTest, NothingToMoveSaysWhy) {
    std::string error;
    EXPECT_TRUE(MoveAside(dir / "missing", "unreadable", error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
