// The kill counter's three styles and overflow rules, the main UI's switches, the level text's
// background style, the shipped overlay and the shipped effect templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/camera/impulse_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/engine_state.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "game/flow/camera_shaker.h"
#include "game/flow/effect_manager.h"
#include "game/flow/kill_count.h"
#include "game/flow/main.h"
#include "game/flow/main_ui.h"
#include "game/flow/text_punch.h"
#include "game/progress/ab_tests.h"
#include "game/progress/level_count_ab_test.h"
#include "game/progress/user_data.h"
#include "game/register_game_components.h"
#include "services/hypercasual/level_complete.h"
#include "tests/services/log_capture.h"
#include "tests/services/temp_data_dir.h"

namespace {
// Gives each UI test a fresh world and user over the shipped assets, and undoes the process-wide
// state afterwards.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(FLING_ASSET_DIR);
        Resources::Clear();
        RegisterAllAssetLoaders();
        RegisterAllComponents(ComponentRegistry::Get());
        world = std::make_unique<World>();
        Main::user = std::make_unique<UserData>();
    }
    // The A/B choices, the user, the layer matrix and the engine state are shared by the whole
    // process. Left as they are, one test's style or time scale could decide the result of the
    // next.
    void TearDown() override {
        AbTests::UI_KillCount = UI_KillCountType::None;
        AbTests::Background = BackgroundTest::Original;
        Main::user.reset();
        world.reset();
        Physics::ResetLayerCollisionMatrix();
        ResetEngineState();
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world->Frame(dt);
    }

    /// A counter with a coin, a tally and a slot record of `slotDigits` texts.
    KillCount* MakeKillCount(size_t slotDigits) {
        // Each style gets its own node under the counter, so one can be shown while the others are
        // hidden. Only the slot style has a text per digit; coin and tally write the whole number
        // into one.
        Node* root = world->CreateNode("KillCount");
        KillCount* count = root->AddComponent<KillCount>();
        for (UI_KillCountType type :
             {UI_KillCountType::CoinHeader, UI_KillCountType::TallyHeader, UI_KillCountType::SlotHeader}) {
            KillCountUiInfo info;
            info.Type = type;
            info.RootObj = world->CreateNode("Style", root);
            const size_t texts = type == UI_KillCountType::SlotHeader ? slotDigits : 1;
            for (size_t i = 0; i < texts; ++i) {
                Text* t = world->CreateNode("Text", info.RootObj)->AddComponent<Text>();
                // A text that Init or UpdateUI fails to write keeps this word and fails the
                // comparison.
                t->text = "stale";
                info.Texts.emplace_back(t);
            }
            count->killCountUis.push_back(info);
        }
        return count;
    }
    static std::vector<std::string> TextsOf(const KillCountUiInfo* info) {
        std::vector<std::string> out;
        // Texts are read in list order, which for the slot style runs from the highest digit to
        // the lowest.
        for (const Ref<Text>& t : info->Texts) out.push_back(t->text);
        return out;
    }

    // Members are destroyed in reverse order, so the world would go before the log and the data
    // directory it may still use.
    TempDataDir data;
    LogCapture log;
    std::unique_ptr<World> world;
};
}  // namespace

TEST_F(UiTest, KillCountStylesAndOverflow) {
    struct Case {
        UI_KillCountType style;
        size_t slotDigits;
        int kills;
        std::vector<std::string> shown;  ///< coin and tally texts, or the slot digits
    };
    // Coin and tally cap the number at 99999, so 100000 already shows the cap. The slots pad with
    // zeros, 42 becoming 0 0 0 4 2, and turn all nines when the number has more digits than there
    // are slots. 999 in three slots is the largest that still fits.
    const Case cases[] = {
        {UI_KillCountType::CoinHeader, 5, 42, {"42", "42"}},
        {UI_KillCountType::CoinHeader, 5, 123456, {"99999", "99999"}},
        {UI_KillCountType::TallyHeader, 5, 99999, {"99999", "99999"}},
        {UI_KillCountType::TallyHeader, 5, 100000, {"99999", "99999"}},
        {UI_KillCountType::SlotHeader, 5, 42, {"0", "0", "0", "4", "2"}},
        {UI_KillCountType::SlotHeader, 5, 123456, {"9", "9", "9", "9", "9"}},
        {UI_KillCountType::SlotHeader, 3, 7, {"0", "0", "7"}},
        {UI_KillCountType::SlotHeader, 3, 999, {"9", "9", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.style)) + " " + std::to_string(c.kills));
        // The style has to be chosen before Init, which picks the visible node from it; the kill
        // total is read later by UpdateUI.
        AbTests::UI_KillCount = c.style;
        Main::user->killCount = c.kills;
        KillCount* count = MakeKillCount(c.slotDigits);
        count->Init();
        EXPECT_EQ(count->CurrentKillCountType, c.style);
        for (const KillCountUiInfo& info : count->killCountUis)
            EXPECT_EQ(info.RootObj->ActiveSelf(), info.Type == c.style) << "only the chosen style shows";
        count->UpdateUI();
        // Coin and tally are both checked whichever of the two is chosen, so the hidden one must
        // be kept up to date as well.
        if (c.style == UI_KillCountType::SlotHeader) {
            EXPECT_EQ(TextsOf(count->slotHeader()), c.shown);
        } else {
            EXPECT_EQ(count->coinHeader()->Texts[0]->text, c.shown[0]) << "coin and tally always agree";
            EXPECT_EQ(count->tallyHeader()->Texts[0]->text, c.shown[1]);
        }
    }
}

TEST_F(UiTest, KillCountNoneShowsNothingAndNeverRedraws) {
    // A total other than zero makes the blank text after UpdateUI meaningful: a redraw would put
    // "12" there.
    Main::user->killCount = 12;
    KillCount* count = MakeKillCount(5);
    count->Init();
    for (const KillCountUiInfo& info : count->killCountUis) {
        EXPECT_FALSE(info.RootObj->ActiveSelf());
        for (const Ref<Text>& t : info.Texts) EXPECT_EQ(t->text, "") << "Init blanks every text";
    }
    count->UpdateUI();
    EXPECT_EQ(count->coinHeader()->Texts[0]->text, "");
}

TEST_F(UiTest, ACounterPunchesOnEachNewNumberAndSettlesBack) {
    Node* node = world->CreateNode("Count");
    Text* text = node->AddComponent<Text>();
    text->text = "7";
    node->AddComponent<TextPunch>();
    // The component takes the text it finds first as its baseline, so three frames with "7" must
    // not move the scale.
    Frames(3);
    EXPECT_EQ(node->LocalScale(), Vec3(1.0f)) << "the first number is no reward";
    text->text = "8";
    // At a tenth of the speed, the 30 frames below cover 0.5 s of real time but only 0.05 s of
    // scaled time. A punch driven by scaled time would still be under way at the last check.
    Time::SetTimeScale(0.1f);  // a hit-stop does not stretch the punch
    float peak = 1;
    // One frame at a time, because the swelling is over by the end and only sampling on the way
    // catches its peak.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, node->LocalScale().x);
    }
    EXPECT_GT(peak, 1.25f);
    EXPECT_NEAR(node->LocalScale().x, 1.0f, 1e-4f) << "back at rest within half a second";
    text->text = "9";
    // Three frames are 0.05 s, early enough that the punch is still running. No frame follows the
    // switch-off, so the scale has to be restored by the deactivation itself.
    Frames(3);
    node->SetActive(false);
    EXPECT_EQ(node->LocalScale(), Vec3(1.0f)) << "switched off mid-punch, it is not left swollen";
}

TEST_F(UiTest, HeaderFingerAndLevelTextStyle) {
    Node* ui = world->CreateNode("MainUi");
    MainUi* mainUi = ui->AddComponent<MainUi>();
    Node* levelNode = world->CreateNode("LevelText", ui);
    mainUi->levelText = levelNode->AddComponent<Text>();
    Shadow* shadow = levelNode->AddComponent<Shadow>();
    LevelCountABTest* style = levelNode->AddComponent<LevelCountABTest>();
    // The style component acts on the text and shadow it is given, so both references are set
    // before MainUi's Init applies a background style.
    style->levelCountText = mainUi->levelText;
    style->textShadow = shadow;
    style->defaultTextColor = Color::White();
    style->pastelTextColor = Color(0.3f, 0.2f, 0.5f);
    mainUi->levelCountAbTest = style;
    mainUi->killCountUi = MakeKillCount(5);
    // MakeKillCount builds its counter at the top of the world; it is moved under the UI to match
    // the other parts.
    mainUi->killCountUi->node()->SetParent(ui);
    mainUi->fingerUi = world->CreateNode("Finger", ui);

    mainUi->UpdateLevelCount(3);
    EXPECT_EQ(mainUi->levelText->text, "Level 3");
    // One switch covers the level text and the kill counter together.
    mainUi->EnableHeader(false);
    EXPECT_FALSE(levelNode->ActiveSelf());
    EXPECT_FALSE(mainUi->killCountUi->node()->ActiveSelf());
    mainUi->EnableHeader(true);
    EXPECT_TRUE(mainUi->killCountUi->node()->ActiveSelf());

    // Init is run for pastel and then for the original, so it has to undo as well as apply: the
    // shadow comes back on and the colour returns to white.
    AbTests::Background = BackgroundTest::Pastel;
    mainUi->Init();
    EXPECT_FALSE(shadow->Enabled());
    EXPECT_EQ(mainUi->levelText->color, Color(0.3f, 0.2f, 0.5f));
    AbTests::Background = BackgroundTest::Original;
    mainUi->Init();
    EXPECT_TRUE(shadow->Enabled()) << "the original background keeps the shadow";
    EXPECT_EQ(mainUi->levelText->color, Color::White());

    mainUi->HideFingerUi();
    EXPECT_FALSE(mainUi->fingerUi->ActiveSelf());
    mainUi->HideFingerUi();  // already hidden: nothing to do
    EXPECT_FALSE(mainUi->fingerUi->ActiveSelf());
}

TEST_F(UiTest, ShippedOverlayIsWired) {
    // The null output lets the scene's sounds run without an audio device.
    world->System<AudioSystem>().Start(AudioOutput::Null);
    Node* scene = Instantiate(*world, "Scenes/Main");
    ASSERT_NE(scene, nullptr);
    MainUi* mainUi = scene->GetComponentInChildren<MainUi>();
    // ASSERT rather than EXPECT for the references, because the lines below dereference them and a
    // missing one has to end the test here.
    ASSERT_NE(mainUi, nullptr);
    ASSERT_NE(mainUi->killCountUi, nullptr);
    ASSERT_NE(mainUi->levelComplete, nullptr);
    ASSERT_NE(mainUi->fingerUi, nullptr);
    ASSERT_NE(mainUi->levelCountAbTest, nullptr);
    KillCount* count = mainUi->killCountUi;
    ASSERT_NE(count->coinHeader(), nullptr);
    ASSERT_NE(count->tallyHeader(), nullptr);
    ASSERT_NE(count->slotHeader(), nullptr);
    EXPECT_EQ(count->coinHeader()->Texts.size(), 1u);
    // Five slots match the cap of 99999 used by the other two styles.
    EXPECT_EQ(count->slotHeader()->Texts.size(), 5u);

    Frames(3);
    EXPECT_TRUE(mainUi->fingerUi->ActiveInHierarchy()) << "the finger shows until the first touch";
    // The banner is hidden by a scale of zero, not by switching its node off, so its scale is what
    // the checks follow.
    Node* banner = mainUi->levelComplete->node();
    EXPECT_EQ(banner->LocalScale(), Vec3(0.0f)) << "the banner waits hidden";
    mainUi->ShowLevelComplete();
    // 40 frames are about 0.67 s, enough for the banner to grow to full size; hiding it takes
    // effect within two frames.
    Frames(40);
    EXPECT_NEAR(banner->LocalScale().x, 1.0f, 1e-4f);
    mainUi->HideLevelComplete();
    Frames(2);
    EXPECT_EQ(banner->LocalScale(), Vec3(0.0f));
}

TEST_F(UiTest, ShippedEffectsSwitchThemselvesOffForTheirPool) {
    EffectManager* effects = world->CreateNode("Effects")->AddComponent<EffectManager>();
    const char* names[] = {"HitEffect_A", "HitEffect_Ground_Big", "JustCameraShake", "CompleteParticle"};
    for (const char* name : names) {
        effects->prefabs.emplace_back();
        // The load is asserted with the name attached, so a missing or renamed template is
        // reported as such and not as a failed spawn.
        ASSERT_TRUE(effects->prefabs.back().Load(std::string("Effects/") + name)) << name;
    }
    effects->Init();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Node* first = effects->SetWorld(name, Vec3(0, 1, 5));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->ActiveSelf());
        // 240 frames at 60 per second are 4 s, the limit within which each effect must switch
        // itself off. One that stayed on would never be reused, and the pool would grow with every
        // spawn.
        Frames(240);
        EXPECT_FALSE(first->ActiveSelf()) << "done within 4 s";
        // Only one instance has been made, so getting the same pointer back shows it was reused
        // instead of a second one being created.
        EXPECT_EQ(effects->SetWorld(name, Vec3(0)), first) << "and reused";
    }
}

TEST_F(UiTest, CameraShakeEffectEndsATenthOfASecondAfterItsImpulse) {
    EffectManager* effects = world->CreateNode("Effects")->AddComponent<EffectManager>();
    effects->prefabs.emplace_back();
    effects->prefabs.back().Load("Effects/JustCameraShake");
    effects->Init();
    // Creating an instance must not fire its impulse, otherwise filling the pool would shake the
    // camera. Of the two reserved, only the one spawned below counts as active.
    effects->Reserve("JustCameraShake", 2);
    EXPECT_EQ(world->System<ImpulseManager>().ActiveCount(), 0u) << "reserving shakes nothing";
    Node* shake = effects->SetWorld("JustCameraShake", Vec3(0));
    EXPECT_EQ(world->System<ImpulseManager>().ActiveCount(), 1u);
    // The template's impulse lasts 0.25 s: off once more than 0.35 s have passed.
    Frames(17, 0.02);
    // 17 frames of 0.02 s are 0.34 s, just short of the 0.35 s limit; two more make 0.38 s and
    // pass it.
    EXPECT_TRUE(shake->ActiveSelf());
    Frames(2, 0.02);
    EXPECT_FALSE(shake->ActiveSelf());
}

TEST_F(UiTest, CameraShakerRattlesAndSettlesBack) {
    Node* cam = world->CreateNode("Cam");
    // The rest position is away from the origin, so settling back to zero instead of the starting
    // place would be noticed.
    cam->SetLocalPosition(Vec3(1, 2, 3));
    CameraShaker* shaker = world->CreateNode("Shaker")->AddComponent<CameraShaker>();
    shaker->cam = cam;
    shaker->positionStrength = Vec3(0.5f, 0.5f, 0);
    shaker->rotationStrength = Vec3(0, 0, 10);
    shaker->CameraShake();
    // Five frames are about 0.08 s, in the middle of the shake.
    Frames(5);
    EXPECT_GT(Math::Distance(cam->LocalPosition(), Vec3(1, 2, 3)), 1e-3f);
    // If the second shake took the displaced position as its rest, the camera would settle away
    // from (1, 2, 3).
    shaker->CameraShake();  // a second shake completes the first before starting
    // Half a second is enough for the second shake to finish; position and rotation are both
    // compared with the starting pose.
    Frames(30);
    EXPECT_LT(Math::Distance(cam->LocalPosition(), Vec3(1, 2, 3)), 1e-4f);
    EXPECT_LT(Math::Angle(cam->LocalRotation(), Math::Identity()), 1e-2f);
}
