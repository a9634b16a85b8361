#pragma once
// Every level key of the save store, spelled out once for all tests: a renamed enum member, name or
// prefix fails the tests that read or write through this table, as it would orphan saved progress.

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "core/GameEnums.h"
#include "platform/storage/SaveStore.h"

namespace testing_support {

struct StatKey {
    StatType stat;
    const char* key;
};
inline constexpr StatKey kStatKeys[] = {
    {StatType::Health, "StatHealth"},     {StatType::Shield, "StatShield"},
    {StatType::Gas, "StatGas"},           {StatType::Acceleration, "StatAcceleration"},
    {StatType::TopSpeed, "StatTopSpeed"}, {StatType::Handling, "StatHandling"},
};
struct UpgradeKey {
    UpgradeType upgrade;
    const char* key;
};
inline constexpr UpgradeKey kUpgradeKeys[] = {
    {UpgradeType::Engine, "UpgradeProgressEngine"}, {UpgradeType::Durability, "UpgradeProgressDurability"},
    {UpgradeType::Shield, "UpgradeProgressShield"}, {UpgradeType::GasTank, "UpgradeProgressGasTank"},
    {UpgradeType::Weapon, "UpgradeProgressWeapon"},
};
static_assert(std::size(kStatKeys) == static_cast<std::size_t>(StatType::Handling) + 1, "one key per stat");
static_assert(std::size(kUpgradeKeys) == static_cast<std::size_t>(UpgradeType::Weapon) + 1,
              "one key per upgrade");

inline const char* KeyOf(StatType s) {
    for (const StatKey& k : kStatKeys)
        if (k.stat == s) return k.key;
    ADD_FAILURE() << "no key for stat " << static_cast<int>(s);
    return "";
}
inline const char* KeyOf(UpgradeType u) {
    for (const UpgradeKey& k : kUpgradeKeys)
        if (k.upgrade == u) return k.key;
    ADD_FAILURE() << "no key for upgrade " << static_cast<int>(u);
    return "";
}

/// Every stat at `level` in the save store.
inline void SaveEveryStatLevel(int level) {
    for (const StatKey& k : kStatKeys) engine::SaveStore::Save(k.key, level);
}
/// Every upgrade at `level` in the save store.
inline void SaveEveryUpgradeLevel(int level) {
    for (const UpgradeKey& k : kUpgradeKeys) engine::SaveStore::Save(k.key, level);
}

}  // namespace testing_support
