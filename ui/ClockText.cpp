#include "ui/ClockText.h"

#include <cmath>
#include <cstdio>

namespace UI {

namespace {
long long WholeSeconds(double seconds) {
    return static_cast<long long>(std::floor(std::fabs(seconds)));
}
}  // namespace

std::string MinutesSeconds(double seconds) {
    const long long s = WholeSeconds(seconds);
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (s / 60) % 60, s % 60);
    return text;
}

std::string SecondsPart(double seconds) {
    char text[4];
    std::snprintf(text, sizeof text, "%02lld", WholeSeconds(seconds) % 60);
    return text;
}

}  // namespace UI
