/*
 * Places nodes on circles or a spiral and, apart from the spiral, turns them. Bees creates its
 * copies and their random orbits in Start and advances them in Update; the satellite and the
 * carousel also take their layout in Start and turn it step by step afterwards. The spiral keeps
 * no state and recomputes positions from its fields in Update, so changed fields show on the next
 * frame.
 */
#include "game/levelscripts/motion_orbits.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace {
constexpr float kDebugSphereScale = 0.1f;
}  // namespace

void Bees::Start() {
    lastPosition_ = node()->Position();
    if (!beeOrigin || beeCount <= 0) return;
    // Integer division drops the remainder: 7 bees get 51 degrees each, which leaves 54 between
    // the last and the first. The check above keeps beeCount from being zero here.
    const int step = 360 / beeCount;  // whole degrees, as the layout was drawn
    for (int i = 0; i < beeCount; ++i) {
        const float a = static_cast<float>(i * step) * Math::Deg2Rad;
        Bee bee;
        bee.centre = Vec3(std::cos(a), std::sin(a), 0) * beeMoveRadius;
        bee.axis = Vec3(static_cast<float>(Random::Range(-1, 1)), static_cast<float>(Random::Range(-1, 1)),
                        static_cast<float>(Random::Range(-1, 1)));
        bee.startsAt = Random::Range(0.0f, maxRandomStartMoveDuration);
        Node* copy = Instantiate(*beeOrigin, beesParent ? beesParent.Get() : node());
        // Copies start at the template's position, not on their centres, so that spot together
        // with the bee's centre and axis sets how wide its orbit is.
        copy->SetPosition(beeOrigin->Position());
        bee.node = copy;
        Log::Info("Bees {}: angle {} axis ({}, {}, {})", i, i * step, bee.axis.x, bee.axis.y, bee.axis.z);
        if (isDebug) {
            Node* mark = world().CreateNode("BeeCentre", node());
            mark->SetPosition(node()->Position() + bee.centre);
            mark->SetLocalScale(Vec3(kDebugSphereScale));
            mark->AddComponent<MeshFilter>()->primitive = PrimitiveType::Sphere;
            mark->AddComponent<MeshRenderer>();
        }
        bees_.push_back(bee);
    }
    beeOrigin->SetActive(false);
}

void Bees::Update() {
    const Vec3 here = node()->Position();
    const Vec3 moved = here - lastPosition_;
    lastPosition_ = here;
    elapsed_ += Time::DeltaTime();
    // The last bee keeps still: the layout always had one resting bee.
    for (size_t i = 0; i + 1 < bees_.size(); ++i) {
        Bee& bee = bees_[i];
        Node* n = bee.node.Get();
        if (!n) continue;
        n->SetPosition(n->Position() + moved);
        // A zero axis has no direction to normalise, so such a bee never circles.
        if (elapsed_ < bee.startsAt || bee.axis == Vec3(0.0f)) continue;
        n->RotateAround(here + bee.centre, Math::Normalized(bee.axis), beeSpeed * Time::DeltaTime());
    }
}

void Bees::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("beeOrigin", beeOrigin);
    v("beesParent", beesParent);
    v("beeCount", beeCount, FieldRange::AtLeast(0));
    v("beeMoveRadius", beeMoveRadius);
    v("maxRandomStartMoveDuration", maxRandomStartMoveDuration, FieldRange::AtLeast(0));
    v("beeSpeed", beeSpeed);
    v("isDebug", isDebug);
}

void SpiralPlacement::Update() {
    for (size_t i = 0; i < targetObjects.size(); ++i) {
        Node* n = targetObjects[i].Get();
        if (!n) continue;
        const float k = static_cast<float>(i);
        const float a = angleOffset * k * Math::Deg2Rad;
        // yFactor widens local Z, not the height. With the defaults, object 3 sits at 30 degrees,
        // radius 1.3 and height 0.3, about (1.13, 0.3, 0.65).
        n->SetLocalPosition(Vec3(std::cos(a) * (spiralRadius + xFactor * k), heightFactor * k + heightOffset,
                                 std::sin(a) * (spiralRadius + yFactor * k)));
    }
}

void SpiralPlacement::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("targetObjects", targetObjects);
    v("spiralRadius", spiralRadius);
    v("angleOffset", angleOffset);
    v("xFactor", xFactor);
    v("yFactor", yFactor);
    v("heightFactor", heightFactor);
    v("heightOffset", heightOffset);
}

void RotateAroundTarget::Start() {
    // The node's placement gives the direction, radius the distance. This runs once, so target has
    // to be set before Start or offset_ stays zero.
    if (target) offset_ = Math::Normalized(node()->Position() - target->Position()) * radius;
}

void RotateAroundTarget::FixedUpdate() {
    if (!target) return;
    const float angle = speed * Time::FixedDeltaTime();
    // Turning the stored offset rather than the node's position lets the orbit follow a target
    // that moves; the height difference survives because the turn is about Y.
    offset_ = Math::AngleAxis(angle, Vec3(0, 1, 0)) * offset_;
    node()->SetPosition(target->Position() + offset_);
    node()->LookAt(target->Position());
    target->Rotate(Vec3(0, angle, 0));
}

void RotateAroundTarget::Stop() {
    SetEnabled(false);
}

void RotateAroundTarget::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("target", target);
    v("radius", radius);
    v("speed", speed);
}

void CarouselMovement::Start() {
    if (!centerPoint || objects.empty()) return;
    const Vec3 c = centerPoint->Position();
    for (size_t i = 0; i < objects.size(); ++i) {
        Node* n = objects[i].Get();
        if (!n) continue;
        // Empty entries still take up a slot, so the spacing stays 360 / size: with four objects,
        // index 1 stands at 90 degrees, on the centre's +Z side.
        const float a = 360.0f * Math::Deg2Rad * static_cast<float>(i) / static_cast<float>(objects.size());
        n->SetPosition(Vec3(c.x + std::cos(a) * radius, n->Position().y, c.z + std::sin(a) * radius));
    }
}

void CarouselMovement::Update() {
    if (!centerPoint) return;
    for (const Ref<Node>& object : objects)
        if (object) object->RotateAround(centerPoint->Position(), Vec3(0, 1, 0), speed * Time::DeltaTime());
}

void CarouselMovement::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("objects", objects);
    v("centerPoint", centerPoint);
    v("radius", radius);
    v("speed", speed);
}
