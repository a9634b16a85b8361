#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// Decimal digits only: no sign, no hex or octal prefixes, no trailing text.
bool ParseDecimal(const std::string& text, std::uint64_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

CLI::Validator Whole(std::uint64_t min, std::uint64_t max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            std::uint64_t v = 0;
            if (!ParseDecimal(text, v)) return "expects a whole number, got '" + text + "'";
            if (v < min || v > max)
                return "expects a number from " + std::to_string(min) + " to " + std::to_string(max) +
                       ", got " + text;
            return {};
        },
        "");
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ParseResult result;
    std::string framesText, runsText, seedText, shotSceneText, dataDir, remoteConfig, screenshot;
    bool json = false, window = false, headless = false, autopilot = false;

    CLI::App cli{"Brambleton: drive a vehicle along a zombie-filled road, crush zombies, collect coins.",
                 "brambleton"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    cli.add_option("--frames", framesText,
                   "Most frames a run lasts (1/60 s of game time each; default 36000, ten minutes)")
        ->check(Whole(1, INT_MAX))
        ->type_name("N");
    cli.add_option("--runs", runsText,
                   "Level runs played through the game's loop of end screens and garage (default 1)")
        ->check(Whole(1, INT_MAX))
        ->type_name("N");
    cli.add_flag("--json", json, "End the output with each run's summary as one JSON object a line");
    CLI::Option* windowFlag = cli.add_flag("--window", window, "Show the game in a window");
    CLI::Option* headlessFlag =
        cli.add_flag("--headless", headless, "Play without a window, the autopilot driving");
    windowFlag->excludes(headlessFlag);  // and the other way round
    cli.add_flag("--autopilot", autopilot, "Let the autopilot drive in the window too");
    cli.add_option("--screenshot", screenshot, "Write the window's last frame to FILE (PNG)")
        ->check(CLI::Validator(
            [](std::string& s) { return s.empty() ? std::string("expects a file") : std::string(); }, ""))
        ->excludes(headlessFlag)
        ->type_name("FILE");
    cli.add_option(
           "--screenshot-scene", shotSceneText,
           "With --screenshot: count the frames from the first load of scene N (0 loading, 1 and 2 the "
           "levels, 3 the garage) instead of the level of run --runs")
        ->check(Whole(0, INT_MAX))
        ->needs("--screenshot")
        ->type_name("N");
    cli.add_option("--seed", seedText, "Seed of the random source, for repeatable runs")
        ->check(Whole(0, UINT64_MAX))
        ->type_name("N");
    cli.add_option("--data-dir", dataDir,
                   "Folder of the saved game and local logs (default $XDG_DATA_HOME/brambleton or "
                   "~/.local/share/brambleton; created if missing)")
        ->check(CLI::Validator(
            [](std::string& s) { return s.empty() ? std::string("expects a folder") : std::string(); }, ""))
        ->type_name("DIR");
    cli.add_option("--remote-config", remoteConfig,
                   "JSON file of published remote-configuration values (re-read on SIGHUP); without it the "
                   "built-in defaults apply")
        ->check(CLI::Validator(
            [](std::string& s) { return s.empty() ? std::string("expects a file") : std::string(); }, ""))
        ->type_name("FILE");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        result.exit = true;
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        err << "brambleton: " << OneLine(e.what()) << " (see --help)\n";
        result.exit = true;
        result.exitCode = kUsageError;
        return result;
    }

    std::uint64_t v = 0;
    if (!framesText.empty() && ParseDecimal(framesText, v)) result.options.frames = static_cast<int>(v);
    if (!runsText.empty() && ParseDecimal(runsText, v)) result.options.runs = static_cast<int>(v);
    if (!seedText.empty() && ParseDecimal(seedText, v)) result.options.seed = v;
    if (!shotSceneText.empty() && ParseDecimal(shotSceneText, v))
        result.options.screenshotScene = static_cast<int>(v);
    result.options.json = json;
    result.options.display = window ? Display::Window : headless ? Display::Headless : Display::Auto;
    result.options.autopilot = autopilot;
    result.options.screenshot = screenshot;
    result.options.dataDir = dataDir;
    result.options.remoteConfig = remoteConfig;
    return result;
}

bool CheckAgainstBuild(const Options& options, int sceneCount, std::ostream& err) {
    if (!options.screenshotScene || *options.screenshotScene < sceneCount) return true;
    err << "brambleton: --screenshot-scene: ";
    if (sceneCount > 0)
        err << "expects a scene of the build, 0 to " << sceneCount - 1;
    else
        err << "the build has no scenes";
    err << ", got " << *options.screenshotScene << " (see --help)\n";
    return false;
}

EnvLookup SystemEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name)) return std::string(v);
        return std::nullopt;
    };
}

std::string DefaultDataDir(const EnvLookup& env) {
    namespace fs = std::filesystem;
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute())
        return (fs::path(*xdg) / "brambleton").string();
    if (auto home = env("HOME"); home && !home->empty())
        return (fs::path(*home) / ".local" / "share" / "brambleton").string();
    return {};
}

bool ResolveDataDir(Options& options, const EnvLookup& env, std::ostream& err) {
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir(env);
    if (options.dataDir.empty()) {
        err << "brambleton: no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir\n";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec || !std::filesystem::is_directory(options.dataDir)) {
        err << "brambleton: cannot create the data folder " << options.dataDir << ": "
            << (ec ? ec.message() : std::string("not a folder")) << "\n";
        return false;
    }
    return true;
}

}  // namespace app
