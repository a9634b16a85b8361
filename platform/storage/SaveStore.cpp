#include "platform/storage/SaveStore.h"

#include <limits>

#include "platform/storage/detail/Stores.h"

namespace engine {

using detail::SaveFile;
using detail::ValueType;

void SaveStore::Save(std::string_view key, int value) {
    SaveFile().PutInteger(key, ValueType::Int, value);
}
void SaveStore::Save(std::string_view key, bool value) {
    SaveFile().PutInteger(key, ValueType::Bool, value ? 1 : 0);
}
void SaveStore::Save(std::string_view key, DateTime value) {
    SaveFile().PutText(key, ValueType::DateTime, value.ToIso8601());
}

int SaveStore::LoadInt(std::string_view key, int defaultValue) {
    auto v = SaveFile().GetInteger(key, ValueType::Int);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*v);
}

bool SaveStore::LoadBool(std::string_view key, bool defaultValue) {
    auto v = SaveFile().GetInteger(key, ValueType::Bool);
    if (!v || (*v != 0 && *v != 1)) return defaultValue;
    return *v == 1;
}

DateTime SaveStore::LoadDateTime(std::string_view key, DateTime defaultValue) {
    auto v = SaveFile().GetText(key, ValueType::DateTime);
    DateTime out;
    if (!v || !DateTime::ParseIso8601(*v, out)) return defaultValue;
    return out;
}

bool SaveStore::KeyExists(std::string_view key) {
    return SaveFile().Contains(key);
}
void SaveStore::DeleteKey(std::string_view key) {
    SaveFile().Erase(key);
}

SaveStore::Transaction::Transaction() {
    SaveFile().BeginTransaction();
}
SaveStore::Transaction::~Transaction() {
    SaveFile().EndTransaction();
}

}  // namespace engine
