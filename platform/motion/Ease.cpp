#include "platform/motion/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBack1 = kBack + 1.0f;
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float EvaluateEase(Ease ease, float x) {
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InQuad:
            return x * x;
        case Ease::OutQuad:
            return 1.0f - (1.0f - x) * (1.0f - x);
        case Ease::InOutQuad:
            return x < 0.5f ? 2.0f * x * x : 1.0f - (-2.0f * x + 2.0f) * (-2.0f * x + 2.0f) / 2.0f;
        case Ease::InCubic:
            return x * x * x;
        case Ease::OutCubic: {
            float v = 1.0f - x;
            return 1.0f - v * v * v;
        }
        case Ease::InOutCubic: {
            if (x < 0.5f) return 4.0f * x * x * x;
            float v = -2.0f * x + 2.0f;
            return 1.0f - v * v * v / 2.0f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(x * Mathf::PI / 2.0f);
        case Ease::OutSine:
            return std::sin(x * Mathf::PI / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Mathf::PI * x) - 1.0f) / 2.0f;
        case Ease::InBack:
            return kBack1 * x * x * x - kBack * x * x;
        case Ease::OutBack: {
            float v = x - 1.0f;
            return 1.0f + kBack1 * v * v * v + kBack * v * v;
        }
        case Ease::InOutBack: {
            if (x < 0.5f) {
                float v = 2.0f * x;
                return v * v * ((kBackInOut + 1.0f) * v - kBackInOut) / 2.0f;
            }
            float v = 2.0f * x - 2.0f;
            return (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) / 2.0f;
        }
    }
    return x;
}

}  // namespace engine
