#pragma once
// A fresh engine with fresh in-memory stores (a new install) for every test.

#include "platform/storage/Storage.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

class StoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Storage::Close();  // without an open folder the stores live in memory
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Storage::Close();
    }
};

}  // namespace testing_support
