#pragma once
// A slot machine of reels: each reel rolls through its points until stopped, settles on one and
// reports it; once every reel has stopped, the machine wins when the last reel's point equals the
// sum of all points modulo 3, else every reel rolls again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "engine/tween/tween.h"

class Node;
class SlotMachine;

class Slot : public Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    /// Starts the roll (again after a lost round).
    void BeginRoll();
    /// Settles on the current point and reports it to the machine; once per roll.
    void StopRoll();
    bool Rolling() const { return rolling_; }

    /// Seconds of one full turn of the reel.
    float rollSpeed = 10;
    std::vector<Ref<Node>> point;
    Ref<SlotMachine> slotMachine;
    int currentPoint = 0;

private:
    float stepTime_ = 0;
    float untilStep_ = 0;
    bool rolling_ = false;
    bool stopped_ = false;
    Tween spin_;
    Tween settle_;
};

class SlotMachine : public Component {
public:
    void Fields(FieldVisitor& v) override;

    void AddStoppedSlot(int index);

    std::vector<Ref<Slot>> slots;
    SceneEvent onWin;

private:
    int stoppedCount_ = 0;
    int sum_ = 0;
};
