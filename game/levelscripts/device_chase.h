#pragma once
// A runner that flees from where the player aims: while the pointer is held on an enemy, it runs
// away from that point; when the aim leaves, it goes back to idling. Two spheres mark the aim and
// the runner.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

class Animator;
class AnimatorOverrideController;

class Chase : public Component {
public:
    static constexpr float kAimRadius = 0.1f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    float speed = 1;
    std::string chaseAnimationName = "Walk";
    std::string idleAnimationName = "Idle";

private:
    void PlayClip(const std::string& name);
    Node* Marker(const char* name);
    Animator* animator_ = nullptr;
    std::shared_ptr<AnimatorOverrideController> override_;
    Ref<Node> aimMarker_;
    Ref<Node> runnerMarker_;
    bool running_ = false;
};
