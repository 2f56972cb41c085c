#pragma once
// A bridge built brick by brick from a pile of loose bricks, and the last piece of a jigsaw that
// slides into place while the player waits.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "engine/tween/tween.h"

class CameraBrain;
class Node;
class Player;

class BridgeBrick : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void EnabledRenderer();
    void SetEnabledBrick() { Enabled = true; }

    /// Already used to build the bridge.
    bool Enabled = false;
};

class BrickBridge : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    /// The loose bricks fall: each child of `bricksParent` gets a body.
    void DisenabledBricks();

    Ref<Node> bricksParent;
    /// The bridge's own bricks, hidden one by one as loose bricks take their places.
    std::vector<Ref<Node>> myBricks;
    int index = 0;

private:
    void Hide(int brick);
};

class Puzzle : public Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    Ref<Player> player;
    Ref<Node> lastPiece;
    Ref<Node> lastPieceTarget;
    SceneEvent onPuzzleComplete;

private:
    Ref<CameraBrain> brain_;
    float oldBlend_ = 0;
    Tween tween_;
};
