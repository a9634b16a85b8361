#pragma once
// The engine clock: scaled game time, the fixed physics step, unscaled time and the wall clock.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// A local wall-clock moment (the device's "now"), with sub-second precision.
struct DateTime {
    std::int64_t microsSinceEpoch = 0;  // local time, seconds counted as if local time were UTC

    static DateTime Now();
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    double TotalSecondsSince(DateTime earlier) const {
        return (microsSinceEpoch - earlier.microsSinceEpoch) / 1e6;
    }
    DateTime AddSeconds(double s) const { return {microsSinceEpoch + static_cast<std::int64_t>(s * 1e6)}; }
    auto operator<=>(const DateTime&) const = default;
    /// YYYY-MM-DDTHH:MM:SS[.ffffff]
    std::string ToIso8601() const;
    static bool ParseIso8601(const std::string& text, DateTime& out);
};

/// Source of the wall clock; tests install a fixed one.
using WallClock = std::function<DateTime()>;
void SetWallClock(WallClock clock);  // empty restores the system clock

class Time {
public:
    /// Seconds of scaled game time at the start of this frame (physics time inside FixedUpdate).
    static float time();
    /// Scaled seconds since the previous frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float v);
    static float fixedTime();
    static float timeScale();
    static void set_timeScale(float v);
    static float maximumDeltaTime();
    static int frameCount();
    static bool inFixedTimeStep();
};

class Application {
public:
    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
    /// Sends the quit notification, then tears the scenes down at the end of the frame.
    static void Quit();
    static bool isQuitting();
    /// The application's version string from the build settings, such as "1.4.0".
    static const char* version();
    static const char* platform() { return "Linux"; }

    /// Opens a web address in the system's browser, fire and forget. Only http and https addresses of
    /// printable characters, and file addresses of an .html page that exists, are passed on; anything
    /// else is refused with a log line. Without a registered opener (headless) the address is logged.
    static void OpenURL(std::string_view url);
    /// The window's way of opening an address; true when the hand-off worked. Empty unregisters.
    using UrlOpener = std::function<bool(std::string_view url)>;
    static void SetUrlOpener(UrlOpener opener);
};

}  // namespace engine
