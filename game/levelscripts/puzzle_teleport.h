#pragma once
// A portal: releasing the aim on it sends it through a holding point to the next of its points,
// with a blocker set just ahead; after the last point its events are raised one final time.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "engine/math/math.h"

class Node;
class Rigidbody;

class Teleport : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    /// Jumps to teleport point `index` at once and stops any teleport under way.
    void MoveInstant(int index);

    bool isAimTrigger = true;
    float teleportDist = 1;
    Ref<Node> teleportTmp;
    float teleportDelay = 0.5f;
    std::vector<Ref<Node>> teleportPoints;
    Ref<Node> blocker;
    SceneEvent onBeginTeleport;
    SceneEvent onEndTeleport;
    SceneEvent onFinalTeleport;

private:
    Routine CoTeleport();
    void JumpTo(const Node& point);
    std::optional<Vec3> AimPosition() const;

    bool armed_ = false;
    bool finished_ = false;
    bool busy_ = false;
    std::optional<Vec3> lastAim_;
    size_t next_ = 0;
    RoutineHandle teleporting_;
};
