// A store's rows as a hand edit may leave them: any key, any SQLite type and bytes in the type and
// value columns. Every read is the stored value or nothing, never a crash; every write reads back.

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/detail/KeyValueFile.h"

using engine::detail::KeyValueFile;
using engine::detail::ValueType;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr ValueType kTypes[] = {ValueType::Int, ValueType::Float, ValueType::Bool, ValueType::String,
                                ValueType::DateTime};

// Binds a value of a kind the input picks: NULL, an integer, a real, a text (often a type name) or a blob.
void BindAny(FuzzedDataProvider& in, sqlite3_stmt* stmt, int index) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
            sqlite3_bind_null(stmt, index);
            break;
        case 1:
            sqlite3_bind_int64(stmt, index, in.ConsumeIntegral<std::int64_t>());
            break;
        case 2:
            sqlite3_bind_double(stmt, index, in.ConsumeFloatingPoint<double>());
            break;
        case 3: {
            const char* name = engine::detail::ValueTypeName(kTypes[in.ConsumeIntegralInRange<int>(0, 4)]);
            sqlite3_bind_text(stmt, index, name, -1, SQLITE_TRANSIENT);
            break;
        }
        case 4: {
            std::string text = in.ConsumeRandomLengthString(64);
            sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            std::string blob = in.ConsumeRandomLengthString(64);
            sqlite3_bind_blob(stmt, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::set_enabled(false), true);
    (void)quiet;
    FuzzedDataProvider in(data, size);

    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK);
    Check(sqlite3_exec(
              db,
              "CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); PRAGMA user_version=1",
              nullptr, nullptr, nullptr) == SQLITE_OK);
    std::vector<std::string> keys;
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES(?1, ?2, ?3)", -1, &insert, nullptr) ==
          SQLITE_OK);
    for (int rows = in.ConsumeIntegralInRange<int>(0, 8); rows > 0; --rows) {
        keys.push_back(in.ConsumeRandomLengthString(32));
        sqlite3_bind_text(insert, 1, keys.back().data(), static_cast<int>(keys.back().size()),
                          SQLITE_TRANSIENT);
        BindAny(in, insert, 2);
        BindAny(in, insert, 3);
        (void)sqlite3_step(insert);  // a NULL type is refused by the table, as it should be
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);

    std::string why;
    std::unique_ptr<KeyValueFile> store = KeyValueFile::OpenDatabase(db, "fuzz store", &why);
    Check(store != nullptr);
    keys.push_back(in.ConsumeRandomLengthString(32));
    for (const std::string& key : keys) {
        bool any = false;
        for (ValueType t : kTypes) {
            any |= store->GetInteger(key, t).has_value();
            any |= store->GetReal(key, t).has_value();
            if (auto text = store->GetText(key, t)) {
                any = true;
                engine::DateTime when;
                (void)engine::DateTime::ParseIso8601(*text, when);
            }
        }
        if (any) Check(store->Contains(key));
    }

    // Whatever a key held, a write replaces it and reads back; an erase removes it.
    const std::string& key = keys[in.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
    const std::int64_t n = in.ConsumeIntegral<std::int64_t>();
    store->PutInteger(key, ValueType::Int, n);
    Check(store->GetInteger(key, ValueType::Int) == n && !store->GetText(key, ValueType::String));
    const std::string text = in.ConsumeRandomLengthString(64);
    store->PutText(key, ValueType::String, text);
    Check(store->GetText(key, ValueType::String) == text && !store->GetInteger(key, ValueType::Int));
    store->Erase(key);
    Check(!store->Contains(key));
    return 0;
}
