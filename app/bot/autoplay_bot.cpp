#include "app/bot/autoplay_bot.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <limits>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_parent.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/levelscripts/weapon_blades.h"
#include "game/levelscripts/weapon_gatling.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/throwable_object.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/system_service.h"

namespace {
// Frames the finger stays down: long enough for the aim marker to settle on the target.
constexpr int kAimFrames = 6;
constexpr int kThrowFrames = 3;
// Scaled seconds a gesture takes: launch 0.1 + pause 0.1 + return 0.12; a throw's swing 0.37.
constexpr double kLaunchSeconds = 0.35;
constexpr double kThrowSeconds = 0.5;
// Frames a firing gun is held with no enemy in sight before it is thrown away.
constexpr int kTargetlessFrames = 20;

enum class Weapon { None, Gun, Blade };

/// What the throwable `component` is as a weapon.
Weapon WeaponOf(const Component* component) {
    if (!component) return Weapon::None;
    const Node* node = component->node();
    if (node->GetComponentInParent<Gatling>()) return Weapon::Gun;
    if (node->GetComponent<ThrowingKnife>() || node->GetComponent<ShurikenController>()) return Weapon::Blade;
    return Weapon::None;
}

Weapon HeldWeapon(const Hand& hand) {
    return WeaponOf(dynamic_cast<const Component*>(hand.GrabbedThrowable()));
}

/// The first thing on the line from `eye` to `at` (a little past it), or null.
const Node* FirstInSight(Vec3 eye, Vec3 at) {
    // Dead bodies (frozen in the air by a blue reaction, say) and debris do not hide a target:
    // the hand takes them along or pushes them aside.
    const unsigned mask = ~((1u << Layers::EnemyCollider) | (1u << Layers::Grabbed) |
                            (1u << Layers::DeadRagDoll) | (1u << Layers::Fragment));
    const Vec3 toward = at - eye;
    RaycastHit hit;
    if (!Physics::Raycast(eye, Math::Normalized(toward), hit, Math::Length(toward) + 0.5f, mask,
                          QueryTriggerInteraction::Ignore))
        return nullptr;
    return hit.node.Get();
}

/// The nearest of the points offered that shows on screen with nothing of another owner in
/// front of it: seen when the first thing along the line of sight belongs to its owner.
class NearestInSight {
public:
    template <typename Owner>
    void Offer(const Camera& camera, Vec3 eye, Vec3 at, const Owner* owner) {
        const Vec3 s = camera.WorldToScreenPoint(at);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > camera.PixelWidth() || s.y > camera.PixelHeight()) return;
        const float d = Math::Length(at - eye);
        if (d >= best_) return;
        const Node* first = FirstInSight(eye, at);
        if (first && first->GetComponentInParent<Owner>() != owner) return;
        best_ = d;
        screen_ = {s.x, s.y};
    }
    bool Found(Vec2& screen) const {
        if (best_ == std::numeric_limits<float>::max()) return false;
        screen = screen_;
        return true;
    }

private:
    float best_ = std::numeric_limits<float>::max();
    Vec2 screen_{};
};

#ifdef __EMSCRIPTEN__
// In the page the bot's presses are mouse events on the canvas, so they take the player's whole way
// in: the browser, SDL and the window's pointer translation. `x`, `y`: fractions of the canvas from
// its top-left corner.
// clang-format off
EM_JS(void, PressOnPage, (int phase, float x, float y), {
    var canvas = Module['canvas'];
    var rect = canvas.getBoundingClientRect();
    var type = phase == 0 ? 'mousedown' : phase == 1 ? 'mousemove' : 'mouseup';
    canvas.dispatchEvent(new MouseEvent(type, {
        bubbles: true, cancelable: true, view: window, button: 0, buttons: phase == 2 ? 0 : 1,
        clientX: rect.left + x * rect.width, clientY: rect.top + y * rect.height }));
    Module['flingBotEvents'] = (Module['flingBotEvents'] || 0) + 1;
});
// clang-format on
#endif
}  // namespace

AutoplayBot::AutoplayBot(World& world) : world_(world) {
    world.Subscribe(WorldPhase::AfterLateUpdate, this);
}

AutoplayBot::~AutoplayBot() {
    world_.Unsubscribe(this);
}

void AutoplayBot::OnPhase(WorldPhase) {
    Step();
}

void AutoplayBot::Push(int phase, Vec2 screen) const {
    // The pointer queue counts pixels from the top-left corner; the camera from the bottom-left.
    PointerEvent e;
    e.phase = static_cast<PointerPhase>(phase);
    e.pointerId = 0;
    const Camera* camera = Camera::Main();
    const float height = camera ? static_cast<float>(camera->PixelHeight()) : 0.0f;
    e.position = {screen.x, height - screen.y};
    e.time = Time::UnscaledSinceStart();
#ifdef __EMSCRIPTEN__
    const float width = camera ? static_cast<float>(camera->PixelWidth()) : 0.0f;
    if (width > 0 && height > 0) {
        const int order = e.phase == PointerPhase::Down ? 0 : e.phase == PointerPhase::Move ? 1 : 2;
        PressOnPage(order, e.position.x / width, e.position.y / height);
    }
#else
    PointerInput::Push(e);
#endif
}

bool AutoplayBot::FindTarget(Vec2& screen) const {
    Main* main = Main::instance.Get();
    Level* level = main ? main->level.Get() : nullptr;
    const Camera* camera = Camera::Main();
    if (!level || !level->enemyParent || !camera) return false;
    const Vec3 eye = camera->node()->Position();
    NearestInSight nearest;
    for (const Ref<Enemy>& ref : level->enemyParent->enemies) {
        const Enemy* enemy = ref.Get();
        if (!enemy || enemy->killed || enemy->isGrabbed || !enemy->node()->ActiveInHierarchy()) continue;
        const Node* body = enemy->_chest ? enemy->_chest.Get() : enemy->node();
        nearest.Offer(*camera, eye, body->Position(), enemy);
    }
    return nearest.Found(screen);
}

bool AutoplayBot::FindWeapon(Vec2& screen) const {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    const Vec3 eye = camera->node()->Position();
    NearestInSight nearest;
    world_.FindObjectsOfType(throwables_);
    for (ThrowableObject* object : throwables_) {
        if (object->GetThrowableState() != ThrowableState::Idle || WeaponOf(object) == Weapon::None) continue;
        // A weapon out of reach would be aimed at forever.
        nearest.Offer(*camera, eye, object->node()->Position(), object);
    }
    return nearest.Found(screen);
}

bool AutoplayBot::TapEmergencyButton() {
    Main* main = Main::instance.Get();
    Zenlo::HyperCasual::SystemService* service = main ? main->systemService.Get() : nullptr;
    Zenlo::HyperCasual::AdService* ads = service ? service->adService.Get() : nullptr;
    Button* button = ads ? ads->emergencyNextButton.Get() : nullptr;
    const RectTransform* rect = button ? button->node()->GetComponent<RectTransform>() : nullptr;
    const Canvas* canvas = button ? button->node()->GetComponentInParent<Canvas>() : nullptr;
    if (!rect || !canvas || !button->node()->ActiveInHierarchy()) {
        tapping_ = false;
        return false;
    }
    Vec2 corners[4];
    rect->GetCanvasCorners(corners);
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f * canvas->ScaleFactor();
    // Down one frame, up the next: a click.
    Push(static_cast<int>(tapping_ ? PointerPhase::Up : PointerPhase::Down), centre);
    tapping_ = !tapping_;
    return true;
}

void AutoplayBot::Step() {
    if (TapEmergencyButton()) return;
    Main* main = Main::instance.Get();
    Level* level = main ? main->level.Get() : nullptr;
    Player* player = level ? level->player.Get() : nullptr;
    Hand* hand = player ? player->hand.Get() : nullptr;
    const Camera* camera = Camera::Main();
    if (!hand || !camera || level->Completed() || level->Dead()) {
        if (phase_ == Phase::Holding) Push(static_cast<int>(PointerPhase::Up), point_);
        phase_ = Phase::Idle;
        firing_ = false;
        return;
    }
    switch (phase_) {
        case Phase::Idle: {
            if (cooldown_ > 0) {
                --cooldown_;
                return;
            }
            const HandState state = hand->GetHandState();
            if (state == HandState::Grabbed) {
                // Punching stays set after a throw, but while carrying it means the catch is still
                // on its way back.
                if (hand->Punching()) return;
                const Weapon weapon = HeldWeapon(*hand);
                // Throw far into the level: the catch dies at release wherever it flies. A weapon
                // is aimed at an enemy.
                if (weapon == Weapon::None || !FindTarget(point_))
                    point_ = {camera->PixelWidth() * 0.5f, camera->PixelHeight() * 0.6f};
                firing_ = weapon == Weapon::Gun;
                targetlessFrames_ = 0;
                holdFrames_ = kThrowFrames;
                waitSeconds_ = kThrowSeconds;
            } else if (state == HandState::EmptyHanded) {
                weaponAim_ = FindWeapon(point_);
                if (!weaponAim_ && !FindTarget(point_))
                    point_ = {camera->PixelWidth() * 0.5f, camera->PixelHeight() * 0.45f};
                holdFrames_ = kAimFrames;
                waitSeconds_ = kLaunchSeconds;
            } else {
                return;
            }
            Push(static_cast<int>(PointerPhase::Down), point_);
            ++presses_;
            phase_ = Phase::Holding;
            return;
        }
        case Phase::Holding:
            if (firing_) {
                // The gun fires while held and turns to the pointer: keep it on the enemies.
                targetlessFrames_ = FindTarget(point_) ? 0 : targetlessFrames_ + 1;
                Push(static_cast<int>(PointerPhase::Move), point_);
                if (HeldWeapon(*hand) == Weapon::Gun && targetlessFrames_ < kTargetlessFrames) return;
                firing_ = false;
                holdFrames_ = 1;
            }
            if (hand->GetHandState() == HandState::EmptyHanded || hand->GetHandState() == HandState::Grab) {
                if (!weaponAim_) FindTarget(point_);  // follow a moving target while aiming
            }
            Push(static_cast<int>(PointerPhase::Move), point_);
            if (--holdFrames_ > 0) return;
            Push(static_cast<int>(PointerPhase::Up), point_);
            phase_ = Phase::Waiting;
            waitStart_ = Time::SinceStart();
            return;
        case Phase::Waiting:
            if (Time::SinceStart() - waitStart_ > waitSeconds_ && hand->GetHandState() != HandState::Grab) {
                phase_ = Phase::Idle;
                cooldown_ = 2;
            }
            return;
    }
}
