#pragma once
// Small enumerations shared across subsystems (the hub passes some of them by value).

#include <cstddef>
#include <iterator>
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
    static_assert(std::size(names) == static_cast<std::size_t>(StatType::Handling) + 1,
                  "one name per StatType member");
    const auto i = static_cast<std::size_t>(v);  // a negative value wraps past the end
    return i < std::size(names) ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(UpgradeType v) {
    constexpr std::string_view names[] = {"Engine", "Durability", "Shield", "GasTank", "Weapon"};
    static_assert(std::size(names) == static_cast<std::size_t>(UpgradeType::Weapon) + 1,
                  "one name per UpgradeType member");
    const auto i = static_cast<std::size_t>(v);  // a negative value wraps past the end
    return i < std::size(names) ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(UpgradeCategory v) {
    constexpr std::string_view names[] = {"Vehicle", "Attachment"};
    static_assert(std::size(names) == static_cast<std::size_t>(UpgradeCategory::Attachment) + 1,
                  "one name per UpgradeCategory member");
    const auto i = static_cast<std::size_t>(v);  // a negative value wraps past the end
    return i < std::size(names) ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(SlotType v) {
    constexpr std::string_view names[] = {"Front", "Rear", "Top", "Flatbed", "Left", "Right", "Wheel"};
    static_assert(std::size(names) == static_cast<std::size_t>(SlotType::Wheel) + 1,
                  "one name per SlotType member");
    const auto i = static_cast<std::size_t>(v);  // a negative value wraps past the end
    return i < std::size(names) ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(ProjectileType v) {
    constexpr std::string_view names[] = {"Basic", "Explosive", "Laser"};
    static_assert(std::size(names) == static_cast<std::size_t>(ProjectileType::Laser) + 1,
                  "one name per ProjectileType member");
    const auto i = static_cast<std::size_t>(v);  // a negative value wraps past the end
    return i < std::size(names) ? names[i] : std::string_view{};
}
constexpr std::string_view ToString(ZombieType v) {
    constexpr std::string_view names[] = {"Normal", "Fast", "Strong", "Wandering"};
    static_assert(std::size(names) == static_cast<std::size_t>(ZombieType::Wandering) + 1,
                  "one name per ZombieType member");
    const auto i = static_cast<std::size_t>(v);  // a negative value wraps past the end
    return i < std::size(names) ? names[i] : std::string_view{};
}
