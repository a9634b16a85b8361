#include "services/PrivacyPolicyPanel.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "services/LinkOpener.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoreTest.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Preferences;

class Accepted : public engine::Component {
public:
    int count = 0;
    void OnAccepted() { ++count; }

protected:
    void Awake() override {
        Managers::EventManager::Instance()->ONPrivacyPolicyAccepted.Subscribe<&Accepted::OnAccepted>(this);
    }
};

class PrivacyTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        log.emplace();
        engine::Application::SetUrlOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        auto* audioObject = engine::GameObject::Create("AudioManager");
        audioObject->SetActive(false);
        auto* audio = audioObject->AddComponent<Managers::AudioManager>();
        click = audio->sfxSource = audioObject->AddComponent<engine::AudioSource>();
        click->playOnAwake = false;
        audio->buttonClickSfx = engine::AudioClip::Create("click", 0.1f);
        audioObject->SetActive(true);
        accepted = engine::GameObject::Create("Recorder")->AddComponent<Accepted>();

        notice = engine::GameObject::Create("Notice");
        for (int i = 0; i < 5; ++i) engine::GameObject::Create("Filler", notice->transform());
        accept = engine::GameObject::Create("Accept", notice->transform())->AddComponent<engine::Button>();
        notice->AddComponent<UI::PrivacyPolicyPanel>();
        auto* linkObject = engine::GameObject::Create("Link");
        link = linkObject->AddComponent<engine::Button>();
        linkObject->AddComponent<UI::LinkOpener>()->url = kUrl;
    }
    void TearDown() override {
        StoreTest::TearDown();
        engine::Application::SetUrlOpener({});
        log.reset();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    static constexpr const char* kUrl = "https://brambleton.example/index.php/privacy-policy";
    std::optional<testing_support::LogCapture> log;
    std::vector<std::string> opened;
    engine::Ref<engine::AudioSource> click;
    Accepted* accepted = nullptr;
    engine::GameObject* notice = nullptr;
    engine::Button* accept = nullptr;
    engine::Button* link = nullptr;
};

TEST_F(PrivacyTest, WithoutAPressTheNoticeGoesAwayAfterSixTenthsOfASecond) {
    Seconds(0.55f);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(accepted->count, 0);
    Seconds(0.1f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(accepted->count, 1);
    EXPECT_EQ(log->lines(), std::vector<std::string>{"Privacy Event Called"});
    EXPECT_FALSE(Preferences::HasKey(UI::PrivacyPolicyPanel::kAcceptedKey));
}

TEST_F(PrivacyTest, AnAcceptPressStoresAndShrinksButTheNoticeStillGoesAtItsTime) {
    Seconds(0.3f);
    accept->Click();
    EXPECT_EQ(Preferences::GetInt(UI::PrivacyPolicyPanel::kAcceptedKey, 0), 1);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(accepted->count, 1);
    accept->Click();  // its listener is gone
    EXPECT_EQ(accepted->count, 1);
    Seconds(0.15f);
    EXPECT_NE(notice->transform()->localScale().x, 1.0f);  // the back ease swells it first
    while (notice->activeSelf()) Frames(1);
    EXPECT_NEAR(engine::Time::time() - 1.0f / 60.0f, 0.6f, 0.02f);  // from its first frame
    EXPECT_EQ(accepted->count, 2);
    EXPECT_GT(notice->transform()->localScale().x, 0.0f);  // gone before the shrink ended
}

TEST_F(PrivacyTest, TheLinkOpensThePageAtMostOnceASecond) {
    Frames(1);
    link->Click();
    Seconds(0.5f);
    link->Click();
    EXPECT_EQ(opened, std::vector<std::string>{kUrl});
    Seconds(0.55f);
    link->Click();
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PrivacyTest, WhilePausedNeitherTheNoticeNorTheLinkLockRunsOut) {
    Frames(1);
    link->Click();
    engine::Time::set_timeScale(0.0f);
    Seconds(3.0f);
    link->Click();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(opened.size(), 1u);
    engine::Time::set_timeScale(1.0f);
    Seconds(1.0f);
    link->Click();
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(opened.size(), 2u);
}

TEST(PolicyPageTest, ThePageNextToTheProgramComesFirstThenTheSourceTrees) {
    testing_support::TempDir root("policy-page");
    const std::filesystem::path program = root.path() / "bin", docs = root.path() / "source docs";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(docs);
    auto page = [](const std::filesystem::path& dir) {
        std::ofstream(dir / UI::kPrivacyPolicyPage) << "<html>";
    };
    // Neither, then the source tree's only (its space encoded), then both: the one next to the program.
    EXPECT_EQ(UI::PrivacyPolicyAddress(program, docs), "");
    page(docs);
    const std::string fromSource = UI::PrivacyPolicyAddress(program, docs);
    EXPECT_EQ(fromSource, "file://" + root.path().string() + "/source%20docs/privacy-policy.html");
    page(program);
    EXPECT_EQ(UI::PrivacyPolicyAddress(program, docs),
              "file://" + root.path().string() + "/bin/privacy-policy.html");
    EXPECT_EQ(UI::PrivacyPolicyAddress({}, docs), fromSource);
}

TEST(PolicyPageTest, TheGamesLinkOpensItsOwnPageOnThisMachine) {
    const std::string address = UI::PrivacyPolicyAddress();
    ASSERT_EQ(address.rfind("file:///", 0), 0u) << address;
    EXPECT_NE(address.find("/privacy-policy.html"), std::string::npos) << address;
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    engine::Application::OpenURL(address);
    engine::Application::SetUrlOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{address});
}

}  // namespace
