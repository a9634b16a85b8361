#include "core/Easings.h"

float Easings::QuadEaseOut(float t, float b, float c, float d) {
    float p = t / d;
    return b - c * p * (p - 2.0f);
}

float Easings::easeOutBack(float start, float end, float val, float overshoot) {
    float s = overshoot * kBackConstant;
    float v = val - 1.0f;
    return (end - start) * (v * v * ((s + 1.0f) * v + s) + 1.0f) + start;
}

float Easings::easeInBack(float start, float end, float val, float overshoot) {
    float s = overshoot * kBackConstant;
    return (end - start) * val * val * ((s + 1.0f) * val - s) + start;
}
