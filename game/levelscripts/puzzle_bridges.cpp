/*
 * Shows bridge bricks as a BrickBridge touches them, hiding one of its own bricks in exchange, and
 * separately runs a puzzle's closing animation. Contact arrives by trigger or by collision, but
 * just the collision path advances index. Puzzle borrows the camera's blend time in Awake, slides
 * the last piece home from Start and gives the blend back in OnDestroy.
 */
#include "game/levelscripts/puzzle_bridges.h"

#include "engine/camera/camera_brain.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/player/player.h"

namespace {
constexpr float kPuzzleBlend = 2;
constexpr float kLastPieceSeconds = 3;

void ShowRenderers(Node* node, bool shown) {
    std::vector<Renderer*> renderers;
    node->GetComponentsInChildren(renderers, true);
    for (Renderer* r : renderers) r->SetEnabled(shown);
}
}  // namespace

void BridgeBrick::EnabledRenderer() {
    ShowRenderers(node(), true);
}

void BridgeBrick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("Enabled", Enabled);
}

void BrickBridge::DisenabledBricks() {
    if (!bricksParent) return;
    // Children that already have a body are skipped, so a repeated call doesn't add a second one.
    for (const auto& child : bricksParent->Children())
        if (!child->GetComponent<Rigidbody>()) child->AddComponent<Rigidbody>();
}

void BrickBridge::Hide(int brick) {
    // Callers can pass an index past the end, such as index + 1 when index is at the last brick,
    // so the range is checked here.
    if (brick >= 0 && brick < static_cast<int>(myBricks.size()) && myBricks[brick])
        ShowRenderers(myBricks[brick].Get(), false);
}

void BrickBridge::OnTriggerEnter(Collider& other) {
    BridgeBrick* brick = other.node()->GetComponentInParent<BridgeBrick>();
    if (!brick) return;
    brick->EnabledRenderer();
    // index stays as it is, so repeated triggers hide the same brick until a collision advances
    // it.
    Hide(index + 1);
}

void BrickBridge::OnCollisionEnter(const Collision& collision) {
    Node* other = collision.node.Get();
    BridgeBrick* brick = other ? other->GetComponentInParent<BridgeBrick>() : nullptr;
    const int count = static_cast<int>(myBricks.size());
    if (!brick || brick->Enabled || index >= count - 1) return;
    brick->EnabledRenderer();
    brick->SetEnabledBrick();
    // Bricks go from the back: with five, index 0 to 3 hides 4, 3, 2 and 1, then the check above
    // stops it and brick 0 stays. index must advance after this line.
    Hide(count - 1 - index);
    ++index;
}

void BrickBridge::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("bricksParent", bricksParent);
    v("myBricks", myBricks);
    v("index", index);
}

void Puzzle::Awake() {
    Camera* camera = Camera::Main();
    brain_ = camera ? camera->node()->GetComponent<CameraBrain>() : nullptr;
    if (!brain_) return;
    // Saved before the overwrite, since OnDestroy restores it.
    oldBlend_ = brain_->defaultBlend;
    brain_->defaultBlend = kPuzzleBlend;
}

void Puzzle::Start() {
    if (player) player->SetEnabled(false);
    if (!lastPiece || !lastPieceTarget) return;
    tween_ = Tween::Move(lastPiece.Get(), lastPieceTarget->Position(), kLastPieceSeconds)
                 .SetEase(Ease::OutCirc)
                 .OnComplete([this] {
                     // Listeners run before the player is enabled again.
                     onPuzzleComplete.Invoke();
                     if (player) player->SetEnabled(true);
                 });
}

void Puzzle::OnDestroy() {
    // The completion callback uses this, so the tween must not outlive the component.
    tween_.Kill();
    // The blend time belongs to the camera, which outlives the level.
    if (brain_) brain_->defaultBlend = oldBlend_;
}

void Puzzle::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("player", player);
    v("lastPiece", lastPiece);
    v("lastPieceTarget", lastPieceTarget);
    v("onPuzzleComplete", onPuzzleComplete);
}
