#pragma once
// The `brambleton` command line: what a run is asked to do, parsed apart from main() so it can be tested.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace app {

/// Where the game is shown.
enum class Display {
    Auto,      // a window when a display is there, else headless
    Window,    // --window
    Headless,  // --headless
};

/// What one run of the program was asked for.
struct Options {
    /// Most frames one run of the level may last [Limit: >= 1]; the default is ten minutes of game time,
    /// so that a vehicle stuck in the air cannot run for ever.
    int frames = kDefaultFrames;
    static constexpr int kDefaultFrames = 36000;
    /// Level runs played through the game's loop of end screens and garage [Limit: >= 1].
    int runs = 1;
    /// Ends the output with one JSON line per run.
    bool json = false;
    Display display = Display::Auto;
    /// The autopilot drives in the window too (headless it always drives).
    bool autopilot = false;
    /// PNG file the window writes its last frame to; empty means none.
    std::string screenshot;
    std::optional<int> screenshotScene;  // the scene whose first load the screenshot's frames count from
    /// Seeds the engine's random source; unset means a fresh seed each run.
    std::optional<std::uint64_t> seed;
    /// Folder of the stores and local logs; empty until resolved (see ResolveDataDir).
    std::string dataDir;
    /// JSON file of the published remote-configuration values; empty means none (the defaults apply).
    std::string remoteConfig;
};

/// The outcome of parsing: run with `options`, or stop at once with `exitCode`
/// (0 after --help, 2 after a refused command line).
struct ParseResult {
    Options options;
    bool exit = false;
    int exitCode = 0;
};

/// Exit status of a refused command line.
inline constexpr int kUsageError = 2;

/// Parses argv. Help goes to `out`; a refused option gives one line on `err`.
ParseResult ParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

/// What the command line cannot know alone: a --screenshot-scene must be a scene of the build, which has
/// `sceneCount` scenes (0 to sceneCount - 1). False with one line on `err`, as for a refused option.
bool CheckAgainstBuild(const Options& options, int sceneCount, std::ostream& err);

/// Reads an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;
EnvLookup SystemEnvironment();

/// The default data folder: $XDG_DATA_HOME/brambleton, else ~/.local/share/brambleton
/// (a relative XDG_DATA_HOME is ignored, as the base-directory convention asks). Empty when neither is known.
std::string DefaultDataDir(const EnvLookup& env);

/// Fills options.dataDir with the default when it was not given and creates the folder if missing.
/// False (with one line on `err`) when the folder cannot be made.
bool ResolveDataDir(Options& options, const EnvLookup& env, std::ostream& err);

}  // namespace app
