#pragma once
// The engine log. Start-up may switch it off; tests may capture it.

#include <cstddef>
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

    /// False silences ordinary lines. Warnings and errors still go out, each text once, so that a
    /// failure is seen without a line a frame.
    static bool enabled();
    /// Either way, the texts already said are forgotten.
    static void set_enabled(bool on);
    /// Where lines go (standard error by default); empty restores the default. The texts already said
    /// are forgotten.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);

    /// The most distinct warning and error texts said while the log is off; one line says when later
    /// ones are dropped.
    static constexpr std::size_t kMostQuietTexts = 256;
};

}  // namespace engine
