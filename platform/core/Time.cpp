#include "platform/core/Time.h"

#include <cstdio>
#include <mutex>

#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

namespace {
std::mutex g_clockMutex;
WallClock g_wallClock;

DateTime SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    DateTime d = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec);
    d.microsSinceEpoch += micros;
    return d;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int>(yoe) + static_cast<int>(era) * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return {secs * 1000000};
}

DateTime DateTime::Now() {
    WallClock clock;
    {
        std::lock_guard lock(g_clockMutex);
        clock = g_wallClock;
    }
    return clock ? clock() : SystemNow();
}

void SetWallClock(WallClock clock) {
    std::lock_guard lock(g_clockMutex);
    g_wallClock = std::move(clock);
}

std::string DateTime::ToIso8601() const {
    std::int64_t total = microsSinceEpoch;
    std::int64_t micros = total % 1000000;
    std::int64_t secs = total / 1000000;
    if (micros < 0) {
        micros += 1000000;
        --secs;
    }
    std::int64_t days = secs / 86400;
    std::int64_t rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[48];
    int hh = static_cast<int>(rem / 3600), mm = static_cast<int>(rem / 60 % 60),
        ss = static_cast<int>(rem % 60);
    if (micros)
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%06lld", y, m, d, hh, mm, ss,
                      static_cast<long long>(micros));
    else
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", y, m, d, hh, mm, ss);
    return buf;
}

bool DateTime::ParseIso8601(const std::string& text, DateTime& out) {
    int y, mo, d, h, mi, s;
    char sep;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s, &consumed) !=
        7)
        return false;
    if ((sep != 'T' && sep != ' ') || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60)
        return false;
    DateTime r = FromParts(y, mo, d, h, mi, s);
    std::size_t pos = static_cast<std::size_t>(consumed);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::int64_t frac = 0;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (digits < 6) {
                frac = frac * 10 + (text[pos] - '0');
                ++digits;
            }
            ++pos;
        }
        if (digits == 0) return false;
        while (digits++ < 6) frac *= 10;
        r.microsSinceEpoch += frac;
    }
    if (pos != text.size()) return false;
    out = r;
    return true;
}

// ---- Time ----

static const Runtime::Clock& C() {
    return Runtime::Current().clock();
}
// The setters' way in: everything else reads the clock.
static Runtime::Clock& WritableClock() {
    return detail::RuntimeAccess::clock(Runtime::Current());
}

float Time::time() {
    auto& c = C();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::deltaTime() {
    auto& c = C();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(C().realtime);
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
void Time::set_fixedDeltaTime(float v) {
    if (v > 0) WritableClock().fixedDeltaTime = v;
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::set_timeScale(float v) {
    WritableClock().timeScale = v < 0 ? 0 : v;
}
float Time::maximumDeltaTime() {
    return C().maximumDeltaTime;
}
int Time::frameCount() {
    return C().frameCount;
}
bool Time::inFixedTimeStep() {
    return C().inFixedStep;
}

int Application::targetFrameRate() {
    return C().targetFrameRate;
}
void Application::set_targetFrameRate(int fps) {
    WritableClock().targetFrameRate = fps;
}
void Application::Quit() {
    Runtime::Current().Quit();
}
bool Application::isQuitting() {
    return Runtime::Current().quitting();
}
const char* Application::version() {
    return ENGINE_APP_VERSION;
}

// ---- SceneManager ----

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    Runtime::Current().RegisterScene(buildIndex, std::move(name), std::move(builder));
}
int SceneManager::sceneCountInBuildSettings() {
    return Runtime::Current().sceneCount();
}
Scene* SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene();
}
int SceneManager::sceneLoadCount() {
    return Runtime::Current().sceneLoads();
}
void SceneManager::LoadScene(int buildIndex) {
    Runtime::Current().RequestLoad(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Runtime::Current().RequestLoadAsync(buildIndex);
}
void SceneManager::LoadSceneImmediate(int buildIndex) {
    Runtime::Current().LoadNow(buildIndex);
}

}  // namespace engine
