#pragma once
// Time spans as the countdown labels show them: the span's magnitude cut down to whole seconds, no
// sign.

#include <string>

namespace UI {

/// "mm:ss": the minutes part (0..59) and the seconds part of |seconds|, two digits each.
std::string MinutesSeconds(double seconds);
/// "ss": the seconds part (0..59) of |seconds|, two digits.
std::string SecondsPart(double seconds);

}  // namespace UI
