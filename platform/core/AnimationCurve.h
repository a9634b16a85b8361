#pragma once
// A curve of keyframes edited in scenes: cubic Hermite between keys, held flat before the first key and
// after the last one.

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key; infinite holds the previous key's value
    float outTangent = 0.0f;  // slope leaving the key; infinite holds this key's value up to the next
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    /// 0 without keys; the single key's value with one; clamped to the end keys outside them.
    /// A NaN time reads the first key. Allocation-free.
    float Evaluate(float time) const;

    /// Inserts the key in time order and returns its index.
    int AddKey(Keyframe key);
    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
