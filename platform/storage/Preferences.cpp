#include "platform/storage/Preferences.h"

#include <limits>

#include "platform/storage/detail/Stores.h"

namespace engine {

using detail::PrefsFile;
using detail::ValueType;

int Preferences::GetInt(std::string_view key, int defaultValue) {
    auto v = PrefsFile().GetInteger(key, ValueType::Int);
    // A hand-edited value outside 32 bits is not an int of this store.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*v);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    auto v = PrefsFile().GetReal(key, ValueType::Float);
    return v ? static_cast<float>(*v) : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = PrefsFile().GetText(key, ValueType::String);
    return v ? std::move(*v) : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    PrefsFile().PutInteger(key, ValueType::Int, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    PrefsFile().PutReal(key, ValueType::Float, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    PrefsFile().PutText(key, ValueType::String, value);
}
bool Preferences::HasKey(std::string_view key) {
    return PrefsFile().Contains(key);
}
void Preferences::DeleteKey(std::string_view key) {
    PrefsFile().Erase(key);
}

}  // namespace engine
