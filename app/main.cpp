// The `brambleton` program: level 1 in a window when there is a display, else headless with the autopilot
// and its timeline.

#include <filesystem>
#include <iostream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/OutputCheck.h"
#include "app/WindowPlay.h"
#include "content/Scenes.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/AppAnalytics.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/storage/Storage.h"
#include "platform/tasks/Dispatcher.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv, std::cout, std::cerr);
    if (parsed.exit) return parsed.exitCode;
    app::Options& options = parsed.options;
    if (!app::ResolveDataDir(options, app::SystemEnvironment(), std::cerr)) return 1;
    if (options.seed) app::SeedRandomSources(*options.seed);

    const std::filesystem::path dataDir(options.dataDir);
    // A store that cannot live on disk still works in memory for this run; Open has logged why.
    (void)engine::Storage::Open(dataDir);
    engine::AppAnalytics::SetLogFile(dataDir / "app-analytics.jsonl");
    if (!options.remoteConfig.empty())
        engine::RemoteConfig::DefaultInstance().SetSourceFile(options.remoteConfig);
    engine::RemoteConfig::ListenForUpdateSignal();
    engine::MainThreadDispatcher::Attach();

    content::RegisterScenes();
    const auto start = [] { return content::StartWithoutLoadingScene(); };
    int status = app::WantsWindow(options)
                     ? app::PlayInWindow(options, std::cout, start, content::kLevelOneBuildIndex)
                     : app::PlayHeadless(options, std::cout, start, content::kLevelOneBuildIndex);
    if (!app::FlushOutput(std::cout, std::cerr) && status == 0) status = 1;
    engine::Runtime::Shutdown();  // before static destruction, so destruction steps can still log
    engine::Storage::Close();
    return status;
}
