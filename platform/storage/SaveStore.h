#pragma once
// The save store: integers, booleans and date-times under string keys. Every Save is on disk when it
// returns (inside a Transaction: when the outermost one ends). Loading a key stored with another type
// gives the default.

#include <string_view>
#include <type_traits>

#include "platform/core/Time.h"

namespace engine {

class SaveStore {
public:
    static void Save(std::string_view key, int value);
    static void Save(std::string_view key, bool value);
    static void Save(std::string_view key, DateTime value);

    /// T is int, bool or DateTime.
    template <class T>
    static T Load(std::string_view key, T defaultValue) {
        if constexpr (std::is_same_v<T, int>)
            return LoadInt(key, defaultValue);
        else if constexpr (std::is_same_v<T, bool>)
            return LoadBool(key, defaultValue);
        else {
            static_assert(std::is_same_v<T, DateTime>, "the save store holds int, bool and DateTime");
            return LoadDateTime(key, defaultValue);
        }
    }

    /// False when the key is absent (whatever type it would have).
    static bool KeyExists(std::string_view key);
    /// Deleting an absent key does nothing.
    static void DeleteKey(std::string_view key);

    /// Makes the saves and deletes done while it lives one change: after a kill or a power cut the store
    /// holds all of them or none. Loads in between see them. Scopes nest; the outermost one commits
    /// when it ends. Main thread only.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

private:
    static int LoadInt(std::string_view key, int defaultValue);
    static bool LoadBool(std::string_view key, bool defaultValue);
    static DateTime LoadDateTime(std::string_view key, DateTime defaultValue);
};

}  // namespace engine
