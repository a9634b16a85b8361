#pragma once
// The `brambleton` command line: what a run is asked to do, parsed apart from main() so it can be tested.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace app {

/// What one run of the program was asked for.
struct Options {
    /// Frames to run [Limit: >= 1].
    int frames = 600;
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
