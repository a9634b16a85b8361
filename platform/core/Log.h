#pragma once
// The engine log. Start-up may switch it off; tests may capture it.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// False silences every line, including the libraries' own errors.
    static bool enabled();
    static void set_enabled(bool on);
    /// Where lines go (standard error by default); empty restores the default.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
};

}  // namespace engine
