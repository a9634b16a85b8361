#pragma once
// The preference store: integers, floats and strings under string keys. Every Set is on disk when it
// returns. Reading a key stored with another type gives the default.

#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    /// True for a key of any type.
    static bool HasKey(std::string_view key);
    /// Deleting an absent key does nothing.
    static void DeleteKey(std::string_view key);
    /// Kept for callers that flush explicitly; every write is already durable.
    static void Save() {}
};

}  // namespace engine
