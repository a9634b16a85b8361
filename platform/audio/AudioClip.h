#pragma once
// Sound assets by name. A clip is registered once per engine run and shared by every source.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds at pitch 1

    /// Registers a clip under `name` (replacing an earlier one) and returns it.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    /// The clip registered under `name`, or null.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
};

}  // namespace engine
