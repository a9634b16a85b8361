#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the session bus), reached
// without starting anything: with no session bus address, or one that would launch a program, there
// is no desktop to show on.

#include <string>

namespace engine::detail {

enum class DesktopUrgency { Low = 0, Normal = 1, Critical = 2 };

/// Shows one notification; false when no session bus or no notification server answered within half
/// a second. Titles and texts are made valid UTF-8 and the text's markup characters escaped.
bool ShowOnDesktop(const std::string& appName, const std::string& title, const std::string& text,
                   DesktopUrgency urgency);

/// Invalid UTF-8 sequences replaced by '?' (the bus refuses such strings outright).
std::string ValidUtf8(const std::string& s);

}  // namespace engine::detail
