#include "game/flow/main.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/camera/impulse_manager.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fracture/fracture.h"
#include "game/enemies/physics_layers.h"
#include "game/flow/effect_manager.h"
#include "game/flow/level.h"
#include "game/flow/level_table.h"
#include "game/flow/main_ui.h"
#include "game/flow/manual_coroutine.h"
#include "game/flow/scene_setting.h"
#include "game/player/input_manager.h"
#include "game/player/player.h"
#include "game/progress/ab_tests.h"
#include "game/progress/color_ratio_ab_controller.h"
#include "game/progress/new_hand_popup_window.h"
#include "game/progress/select_hand_window.h"
#include "game/progress/ui_button.h"
#include "services/hypercasual/cpi_test_kit.h"
#include "services/hypercasual/system_service.h"

namespace {
std::string_view ResourceName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

const char* LevelOutcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Completed:
            return "Completed";
        case LevelOutcome::Failed:
            return "Failed";
        case LevelOutcome::HandChanged:
            return "HandChanged";
        case LevelOutcome::Ended:
            return "Ended";
    }
    return "";
}

Main::Main() = default;
Main::~Main() = default;

void Main::Start() {
    if (!systemService) {
        Log::Error("Main: the field systemService is not set in the scene; the game cannot start");
        return;
    }
    abTests = std::make_unique<AbTests>();
    for (const AssetRef<TextAsset>& table : levelTables)
        abTests->levelTableNames.emplace_back(ResourceName(table.Path()));

    systemService->ManualStart(cpiTestKit, abTests->CreateEntries(), nullptr);
    systemService->SetEnableVibration(true);
    abTests->FetchAssigned(systemService->GetAbTestValueList());

    instance = this;
    master = std::make_unique<MasterData>();
    user = std::make_unique<UserData>(UserData::Load());
    user->Validate(*master);
    game = std::make_unique<GameData>();

    Ref<Main> self = this;
    systemService->OnPrevLevelButton = [self] {
        if (self) self->DebugPrevLevel();
    };
    systemService->OnNextLevelButton = [self] {
        if (self) self->DebugNextLevel();
    };
    systemService->OnAllHandsButton = [self] {
        if (self) self->DebugGetAllSkin();
    };
    systemService->LoadRewarded();

    ReadLevelTable();
    if (Log::IsEditor()) ReportMissingLevels();
    if (selectHandBadge) selectHandBadge->SetActive(false);

    SetUpPhysicsLayers();
    if (effect) {
        effect->Init();
        effect->Reserve("HitEffect_A", 15);
        effect->Reserve("JustCameraShake", 15);
        effect->Reserve("HitEffect_Ground_Big", 10);
        // The pooled shakes first wake mid-play; the manager of their impulses is made now.
        world().System<ImpulseManager>();
    }
    StartRoutine(CoGameLoop());
}

void Main::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void Main::ReadLevelTable() {
    levelTableName = levelTableOverride.empty() ? AbTests::LevelTableName : levelTableOverride;
    std::shared_ptr<TextAsset> table = Resources::Load<TextAsset>("LevelTables/" + levelTableName);
    if (!table && !levelTables.empty()) table = levelTables[0].Shared();
    levelPaths = LevelTablePaths(table ? std::string_view(table->text) : std::string_view());
}

void Main::ReportMissingLevels() const {
    std::string missing;
    for (size_t i = 0; i < levelPaths.size(); ++i)
        if (!Resources::Load<Template>(levelPaths[i]))
            missing += fmt::format("{} {}\n", i + 1, levelPaths[i]);
    if (!missing.empty()) Log::Error("存在しないレベルがあります\n" + missing);
}

Routine Main::CoGameLoop() {
    for (;;) {
        co_yield CoLevel();
        // A level placed under Main in the meantime (a reloaded file) is the next one to play.
        if (!level && !world().FindObjectOfType<Level>()) {
            Log::Error("Main: no level of the table \"" + levelTableName + "\" loads; the game loop stops");
            co_return;
        }
        if (systemService) systemService->OnLevelLoop();
    }
}

Routine Main::CoLevel() {
    levelCompleteDelayTime = 0;
    if (sceneSetting) sceneSetting->FadeLightIntensity(true, 0.001f, true);
    Log::EditorInfo(fmt::format("[Main.CoLevel] {}", user->level));

    if (mainUi) {
        mainUi->HideLevelComplete();
        mainUi->SetEnableLevelResetButton(true);
    }
    if (newHandPopupWindow) newHandPopupWindow->Hide();
    if (selectHandButton) selectHandButton->node()->SetActive(false);

    if (level) {
        // Deactivated first: LoadLevel looks for an active Level before the destruction takes effect.
        level->node()->SetActive(false);
        world().Destroy(level->node());
        level = nullptr;
    }

    if (mainUi) {
        mainUi->UpdateLevelCount(user->level);
        mainUi->EnableHeader(user->level != 0);
    }
    LoadLevel();
    if (!level) co_return;
    // The selection window is only worth opening with a choice to make (never with the shipped hands).
    if (selectHandButton && user->handNames.size() > 1) selectHandButton->node()->SetActive(true);
    if (colorRatioABController) colorRatioABController->SetUp(*level);
    if (mainUi) {
        mainUi->Init();
        mainUi->UpdateKillCount();
        Ref<MainUi> ui = mainUi;
        level->OnIncrementKillCount.Add([ui] {
            if (ui) ui->UpdateKillCount();
        });
    }
    systemService->OnLevelStart(true);

    levelStartTime_ = Time::SinceStart();
    levelStartKills_ = user->killCount;
    current_.outcome = LevelOutcome::Ended;
    current_.kills = 0;
    current_.seconds = 0;
    OnLevelStarted.Invoke(current_);
    auto finish = [this](LevelOutcome outcome) {
        current_.outcome = outcome;
        current_.kills = user->killCount - levelStartKills_;
        current_.seconds = Time::SinceStart() - levelStartTime_;
        OnLevelEnded.Invoke(current_);
    };

    ManualCoroutine levelRoutine(level->CoLevel(), level.Get());
    while (level && levelRoutine.MoveNext()) {
        if (selectHandButton && selectHandButton->justClicked) {
            if (selectHandBadge) selectHandBadge->SetActive(false);
            const std::string handBefore = user->handName;
            if (input) input->inputEnabled = false;
            if (selectHandWindow) co_yield selectHandWindow->Open();
            if (input) input->inputEnabled = true;
            if (user->handName != handBefore) {
                // The loop reloads the same level with the new hand: no outcome, no interstitial.
                finish(LevelOutcome::HandChanged);
                co_return;
            }
        }
        co_yield NextFrame{};
    }

    if (level && level->Completed()) {
        const bool interstitialDue =
            systemService->InterstitialReady() &&
            systemService->interstitialTimer > interstitialInterval + levelCompleteDelayTime - 1.38f;
        if (interstitialDue) {
            if (effect && level->player && level->player->virtualCamera)
                effect->SetWorld("CompleteParticle",
                                 level->player->virtualCamera->node()->Position() + Vec3(0, -1.87f, 0));
            co_yield WaitSeconds{0.03f};
            if (mainUi) mainUi->ShowLevelComplete();
            co_yield WaitSeconds{0.2f};
            PlayCompleteSound();
            co_yield WaitSeconds{levelCompleteDelayTime + 1.15f};
        } else {
            co_yield WaitSeconds{0.2f};
            PlayCompleteSound();
            co_yield WaitSeconds{levelCompleteDelayTime + 0.5f};
        }
        user->ClearLevel();
        systemService->OnLevelEnd(true);
        // Whoever hears of the outcome may rely on it being on disk, a kill a moment later included.
        Prefs::Checkpoint();
        finish(LevelOutcome::Completed);
    } else if (level && level->Dead()) {
        user->FailLevel();
        systemService->OnLevelFail(true);
        Prefs::Checkpoint();
        finish(LevelOutcome::Failed);
    } else {
        finish(LevelOutcome::Ended);
    }

    if (!Log::IsEditor()) co_yield systemService->CoTryShowInterstitial(interstitialInterval, std::nullopt);
    // Debris of this level must not lie in the next one.
    Fracture::DeactivateAllFragments(world());
    if (systemService->LastInterstitialShown()) Resources::UnloadUnusedAssets();
}

void Main::PlayCompleteSound() {
    if (audioSource && audioSource->clip) audioSource->PlayOneShot(audioSource->clip.Shared());
}

bool Main::RandomLoopAt(int i) const {
    return i >= static_cast<int>(levelPaths.size()) && AbTests::LevelLoop == "v036_update_random";
}

std::string Main::RandomUntriedPath(std::vector<bool>& tried) const {
    const int untried = static_cast<int>(std::count(tried.begin(), tried.end(), false));
    int pick = Random::Range(0, untried);
    for (size_t line = 0; line < levelPaths.size(); ++line) {
        if (tried[line] || pick-- > 0) continue;
        tried[line] = true;
        return levelPaths[line];
    }
    return {};
}

std::string Main::LevelPathFor(int i) const {
    const int n = static_cast<int>(levelPaths.size());
    if (i < n) return levelPaths[static_cast<size_t>(i)];
    const std::string& mode = AbTests::LevelLoop;
    if (mode == "v036_update_skip5Loop" && n > 5)
        return levelPaths[static_cast<size_t>((i - 5) % (n - 5) + 5)];
    if (mode != "v036_default_off")
        Log::Error("Main: level loop \"" + mode +
                   "\" cannot loop this table; its levels repeat from the start");
    return levelPaths[static_cast<size_t>(i % n)];
}

void Main::LoadLevel() {
    Time::SetTimeScale(1.0f);
    if (Level* placed = world().FindObjectOfType<Level>()) {
        Log::Warning("Mainの子に置いてあるレベルを使います。");
        level = placed;
        current_.index = user->level;
        current_.path = placed->node()->Name();
        placed->Init(*this);
        return;
    }
    // Every path of the table gets one chance; a table without a single loadable level must not
    // stall the game in an endless search. A random draw that misses draws again among the lines
    // not yet tried and costs no progress; in the ordered loops a miss steps on to the next line.
    const bool random = RandomLoopAt(user->level);
    std::vector<bool> tried(levelPaths.size(), false);
    for (size_t attempt = 0; attempt < levelPaths.size(); ++attempt) {
        const std::string path = random ? RandomUntriedPath(tried) : LevelPathFor(user->level);
        std::shared_ptr<Template> levelTemplate = Resources::Load<Template>(path);
        Node* instance = levelTemplate ? levelTemplate->Instantiate(world(), node()) : nullptr;
        Level* loaded = instance ? instance->GetComponent<Level>() : nullptr;
        if (!loaded) {
            if (instance) {
                Log::Error("Main: the template " + path + " has no Level component at its root");
                world().Destroy(instance);
            }
            Log::Error("Path: " + path + " が存在しません");
            if (!random) user->AdvanceLevel();
            continue;
        }
        level = loaded;
        current_.index = user->level;
        current_.path = path;
        loaded->Init(*this);
        return;
    }
    level = nullptr;
}

void Main::LevelComplete() {
    if (level) level->Complete();
}

void Main::LevelReset() {
    if (level) level->Death();
}

void Main::ShakeCamera() {
    if (level && level->player) level->player->ShakeCamera();
}

void Main::DebugPrevLevel() {
    const int n = static_cast<int>(levelPaths.size());
    bool found = false;
    while (!found && user->level > 0 && n > 0) {
        user->level -= 1;
        found = Resources::Load<Template>(levelPaths[static_cast<size_t>(user->level % n)]) != nullptr;
    }
    user->Save();
    if (level) level->Death();
}

void Main::DebugNextLevel() {
    user->AdvanceLevel();
    user->Save();
    if (level) level->Death();
}

void Main::DebugGetAllSkin() {
    user->handNames.clear();
    for (const HandMaster& hand : master->hands) user->handNames.push_back(hand.name);
    user->skippedHandNames.clear();
    user->Save();
    if (selectHandButton && user->handNames.size() > 1) selectHandButton->node()->SetActive(true);
}

void Main::DeleteSaveData() {
    Prefs::DeleteAll();
    Prefs::Save();
    UserData::Load().Delete();
    Log::Info("セーブデータを削除しました");
}

void Main::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("mainUi", mainUi);
    v("effect", effect);
    v("input", input);
    v("cpiTestKit", cpiTestKit);
    v("audioSource", audioSource);
    v("systemService", systemService);
    v("sceneSetting", sceneSetting);
    v("selectHandButton", selectHandButton);
    v("selectHandBadge", selectHandBadge);
    v("selectHandWindow", selectHandWindow);
    v("newHandPopupWindow", newHandPopupWindow);
    v("colorRatioABController", colorRatioABController);
    v("levelTables", levelTables);
}
