#pragma once
// The game's root component: starts the service layer, builds the level list, owns the
// process-wide records and runs the endless level loop.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/progress/game_data.h"
#include "game/progress/master_data.h"
#include "game/progress/user_data.h"

class AbTests;
class AudioSource;
class ColorRatioABController;
class EffectManager;
class InputManager;
class Level;
class MainUi;
class NewHandPopupWindow;
class SceneSetting;
class SelectHandWindow;
class UiButton;
namespace Zenlo::HyperCasual {
class CpiTestKit;
class SystemService;
}  // namespace Zenlo::HyperCasual

/// How a level ended.
enum class LevelOutcome { Completed, Failed, HandChanged, Ended };
const char* LevelOutcomeName(LevelOutcome outcome);

/// One level as played, for run reports (headless runner, level checker).
struct LevelReport {
    /// user.level when the level was loaded.
    int index = 0;
    std::string path;
    LevelOutcome outcome = LevelOutcome::Ended;
    /// Kills during the level.
    int kills = 0;
    /// Scaled seconds from the level's start to its outcome.
    double seconds = 0;
};

class Main : public Component {
public:
    Main();
    ~Main() override;

    /// Start-up, on the first frame.
    void Start() override;
    void OnDestroy() override;

    /// The endless loop; handed to the engine's scheduler once.
    Routine CoGameLoop();
    /// One level from loading to the interstitial opportunity.
    Routine CoLevel();
    /// Finds or instantiates the current level and initialises it; leaves `level` null when no level
    /// of the table loads.
    void LoadLevel();

    void LevelComplete();
    /// Ends the current level as a failure, which restarts it (the level-reset button).
    void LevelReset();
    void ShakeCamera();
    SceneSetting* GetSceneSetting() const { return sceneSetting; }

    // Debug operations (the service layer's level buttons, debug controls).
    void DebugPrevLevel();
    void DebugNextLevel();
    void DebugGetAllSkin();
    void DeleteSaveData();

    void Fields(FieldVisitor& v) override;

    // Set in the scene.
    Ref<MainUi> mainUi;
    Ref<EffectManager> effect;
    Ref<InputManager> input;
    /// Handed to the service layer at start (it created the analytics sink and attribution wrapper).
    Ref<Zenlo::HyperCasual::CpiTestKit> cpiTestKit;
    /// Its clip is the level-complete sound.
    Ref<AudioSource> audioSource;
    Ref<Zenlo::HyperCasual::SystemService> systemService;
    Ref<SceneSetting> sceneSetting;
    Ref<UiButton> selectHandButton;
    Ref<Node> selectHandBadge;
    Ref<SelectHandWindow> selectHandWindow;
    Ref<NewHandPopupWindow> newHandPopupWindow;
    Ref<ColorRatioABController> colorRatioABController;
    /// The built-in level tables; their resource names are the values of the AB test "LevelTable".
    std::vector<AssetRef<TextAsset>> levelTables;

    // Set at run time.
    /// Resource path of every level, in play order.
    std::vector<std::string> levelPaths;
    std::unique_ptr<AbTests> abTests;
    std::string levelTableName;
    Ref<Level> level;

    /// Raised when a level starts to play and when it has ended (before the interstitial chance).
    Signal<const LevelReport&> OnLevelStarted;
    Signal<const LevelReport&> OnLevelEnded;

    static inline Ref<Main> instance;
    static inline std::unique_ptr<UserData> user;
    static inline std::unique_ptr<MasterData> master;
    static inline std::unique_ptr<GameData> game;
    /// Seconds added to the completion presentation; reset to 0 at every level start.
    static inline float levelCompleteDelayTime = 0.5f;
    /// A level table name that replaces the AB-drawn one (the level checker); "" = none.
    static inline std::string levelTableOverride;
    /// Seconds the loop asks between interstitials.
    static inline float interstitialInterval = 30.0f;

private:
    void ReadLevelTable();
    void PlayCompleteSound();
    void ReportMissingLevels() const;
    /// The path of level index i in play order.
    std::string LevelPathFor(int i) const;
    /// True when level index `i` is past the table and the loop draws lines at random.
    bool RandomLoopAt(int i) const;
    /// A random line among those not marked in `tried`, which it then marks.
    std::string RandomUntriedPath(std::vector<bool>& tried) const;

    LevelReport current_;
    double levelStartTime_ = 0;
    int levelStartKills_ = 0;
};
