#pragma once
// The capture zone of a black hole: hands the hole every body that enters or leaves it, turns
// caught enemies limp (they die 5 s later if still there), and completes the level 5 s after it
// appeared or first caught an enemy.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class BlackHole;
class Level;

class BlackHoleRange : public Component {
public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    Ref<BlackHole> origin;
    Ref<Level> level;
    /// The running level-complete routine; empty until one starts.
    RoutineHandle coLevelComplete;

private:
    Routine CoLevelComplete();
    void StartLevelComplete();
};
