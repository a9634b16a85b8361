// The `brambleton` program: the game from its loading scene, in a window when there is a display, else
// headless with the autopilot and its timeline.

#include <filesystem>
#include <iostream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/OutputCheck.h"
#include "app/WindowPlay.h"
#include "app/window/audio/ClipBank.h"
#include "content/Scenes.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/storage/Storage.h"
#include "platform/tasks/Dispatcher.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv, std::cout, std::cerr);
    if (parsed.exit) return parsed.exitCode;
    app::Options& options = parsed.options;
    content::RegisterScenes();
    if (!app::CheckAgainstBuild(options, engine::SceneManager::sceneCountInBuildSettings(), std::cerr))
        return app::kUsageError;
    if (!app::ResolveDataDir(options, app::SystemEnvironment(), std::cerr)) return 1;
    if (options.seed) app::SeedRandomSources(*options.seed);

    const std::filesystem::path dataDir(options.dataDir);
    // A store that cannot live on disk still works in memory for this run; Open has logged why.
    (void)engine::Storage::Open(dataDir);
    engine::AnalyticsLog::SetFile(dataDir / engine::AnalyticsLog::kFileName);
    // Like the stores: a schedule that cannot be written still works in memory, and Open has said why.
    (void)engine::LocalNotifications::Open(dataDir / engine::LocalNotifications::kFileName);
    // A file that cannot be used is said by the start-up fetch, on standard error.
    if (!options.remoteConfig.empty())
        engine::RemoteConfig::DefaultInstance().SetSourceFile(options.remoteConfig);
    engine::RemoteConfig::ListenForUpdateSignal();
    engine::MainThreadDispatcher::Attach();

    int status = 0;
    if (app::WantsWindow(options)) {
        status = app::PlayInWindow(options, std::cout, content::StartGame);
    } else {
        // The same clips as in the window, only unheard: the game is the same game, and its audio manager
        // has nothing missing to warn about.
        sound::RegisterSynthesizedClips();
        status = app::PlayHeadless(options, std::cout, content::StartGame);
    }
    if (!app::FlushOutput(std::cout, std::cerr) && status == 0) status = 1;
    engine::Runtime::Shutdown();  // before static destruction, so destruction steps can still log
    engine::Storage::Close();
    return status;
}
