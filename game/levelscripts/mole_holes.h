#pragma once
// Moles that share the holes of one manager: each takes a free hole, rises out of it, waits, sinks
// and gives the hole back. The manager's holes are the X/Z positions of its children named "Hole_...".
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class Enemy;

class Mogura2Manager : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    /// The manager of the running level, or null.
    static Mogura2Manager* Instance();

    /// A random free hole, now taken; logs an error and gives nothing when every hole is taken.
    std::optional<Vec2> TakeFreeHole();
    void FreeHole(Vec2 hole);

private:
    /// Logs an error when there are none.
    void CollectHoles();

    struct Hole {
        Vec2 position;
        bool taken = false;
    };
    std::vector<Hole> holes_;
};

class Mogura2 : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    float startDelay = 1;
    float aoriDelay = 3;
    float moveDelay = 1;
    /// The world height it rises to.
    float popUpHeight = 2;
    float moveSpeed = 1;

private:
    Routine CoMole();
    Routine CoMoveToHeight(float y);
    void GiveBackHole();

    Ref<Enemy> enemy_;
    float startHeight_ = 0;
    std::optional<Vec2> hole_;
};
