#pragma once
// Views that answer the finger: a marker that jumps to a spot while the screen is pressed, and a
// sniper scope that also zooms the player's camera in while pressed.
#include "engine/core/component.h"
#include "engine/core/node.h"

class FollowZoom;

/// Press: `dummy` jumps to this node; release: back to where it stood at the start.
class DummyImage : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Node> dummy;

private:
    Vec3 rest_{0.0f};
    bool pressed_ = false;
};

/// Press: `dummy` jumps to `target` and the zoom may narrow down to `zoomScale` degrees; release:
/// back, and the zoom is pinned to its starting widest lens again.
class Sniper : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    /// Changes the zoom of the next press; ignored while pressed.
    void SetZoom(float scale);
    bool Pressed() const { return pressed_; }

    Ref<Node> dummy;
    Ref<Node> target;
    Ref<FollowZoom> followZoom;
    float zoomScale = 10;

    /// The widest lens when no zoom is set.
    static constexpr float kDefaultMaxFov = 60;

private:
    void Press();
    void Release();

    Vec3 rest_{0.0f};
    float initialMaxFov_ = kDefaultMaxFov;
    bool pressed_ = false;
};
