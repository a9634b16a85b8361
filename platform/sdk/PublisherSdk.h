#pragma once
// The publisher SDK: start-up with a ready notice, and level started, completed and failed notices. The
// local back end needs no set-up and records each call in the shared analytics file (AnalyticsLog).

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

enum class PublisherLevelType { Regular };

class PublisherSdk {
public:
    using Callback = std::function<void()>;

    /// Heard once per listener, on the main thread, after the initialisation that Initialize() starts; a
    /// listener added once the SDK is ready hears it at the next frame. Main thread.
    static void AddReadyListener(Callback listener);
    /// Starts the initialisation (no options); later calls do nothing. The ready notice comes through the
    /// main-thread dispatcher, at the next frame at the earliest. Main thread.
    static void Initialize();
    static bool IsInitialized();

    /// `level` is the game's level number; `onDone`, when given, runs on the main thread once the notice is
    /// recorded. Main thread.
    static void LevelStarted(PublisherLevelType type, std::int64_t level, Callback onDone = {},
                             std::string_view custom = {});
    static void LevelCompleted(PublisherLevelType type, std::int64_t level, Callback onDone = {},
                               std::string_view custom = {});
    static void LevelFailed(PublisherLevelType type, std::int64_t level, Callback onDone = {},
                            std::string_view custom = {});
};

}  // namespace engine
