#pragma once
// Small enumerations shared across subsystems (the hub passes some of them by value).

#include <string_view>

/// Vehicle stat kinds.
enum class StatType : int { Health = 0, Shield = 1, Gas = 2, Acceleration = 3, TopSpeed = 4, Handling = 5 };

enum class UpgradeType : int { Engine = 0, Durability = 1, Shield = 2, GasTank = 3, Weapon = 4 };

enum class UpgradeCategory : int { Vehicle = 0, Attachment = 1 };

/// Attachment slots on the vehicle.
enum class SlotType : int { Front = 0, Rear = 1, Top = 2, Flatbed = 3, Left = 4, Right = 5, Wheel = 6 };

/// Keys the projectile pool and the impact-particle pool.
enum class ProjectileType : int { Basic = 0, Explosive = 1, Laser = 2 };

enum class ZombieType : int { Normal = 0, Fast = 1, Strong = 2, Wandering = 3 };

/// Member names as written above (save keys and analytics names are built from them); "" if out of range.
constexpr std::string_view ToString(StatType v) {
    constexpr std::string_view names[] = {"Health", "Shield", "Gas", "Acceleration", "TopSpeed", "Handling"};
    auto i = static_cast<int>(v);
    return i >= 0 && i < 6 ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(UpgradeType v) {
    constexpr std::string_view names[] = {"Engine", "Durability", "Shield", "GasTank", "Weapon"};
    auto i = static_cast<int>(v);
    return i >= 0 && i < 5 ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(UpgradeCategory v) {
    constexpr std::string_view names[] = {"Vehicle", "Attachment"};
    auto i = static_cast<int>(v);
    return i >= 0 && i < 2 ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(SlotType v) {
    constexpr std::string_view names[] = {"Front", "Rear", "Top", "Flatbed", "Left", "Right", "Wheel"};
    auto i = static_cast<int>(v);
    return i >= 0 && i < 7 ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(ProjectileType v) {
    constexpr std::string_view names[] = {"Basic", "Explosive", "Laser"};
    auto i = static_cast<int>(v);
    return i >= 0 && i < 3 ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(ZombieType v) {
    constexpr std::string_view names[] = {"Normal", "Fast", "Strong", "Wandering"};
    auto i = static_cast<int>(v);
    return i >= 0 && i < 4 ? names[i] : std::string_view{};
}
