/*
 * Places things once, in Start, and keeps no record of them afterwards, so changing a field later
 * moves nothing. Circle rearranges enemies that already exist, while PrefabFactory and Rings
 * instantiate templates under their own node and then pose the copies. The Fields methods hand the
 * tunable values by name to a visitor, after those of Component.
 */
#include "game/levelscripts/device_spawners.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/enemy.h"

void Circle::Start() {
    if (!bomb) return;
    const Vec3 centre = bomb->node()->Position();
    // Never more places than enemies to put there.
    const int32_t n = std::min<int32_t>(enemyNum, static_cast<int32_t>(enemys.size()));
    for (int32_t i = 0; i < n; ++i) {
        // An empty slot is skipped but keeps its share of the circle, because the angle depends on
        // i and n alone. With four slots and slot 1 empty, the rest stand at 0, 180 and 270
        // degrees plus angleOffset.
        if (!enemys[static_cast<size_t>(i)]) continue;
        const float a = glm::radians(static_cast<float>(i) * 360.0f / static_cast<float>(n) + angleOffset);
        const Vec3 place(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z + offset);
        Enemy& enemy = *enemys[static_cast<size_t>(i)];
        enemy.node()->SetPosition(place);
        // The body gets the same place as its node, so physics does not go on from the old one.
        if (enemy.rigidBody) enemy.rigidBody->SetPosition(place);
    }
    bomb->SetAngularVelocity(
        Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 10.0f * Random::Range(-1.0f, 1.0f)));
}

void Circle::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("enemyNum", enemyNum);
    v("enemys", enemys);
    v("bomb", bomb);
    v("radius", radius);
    v("angleOffset", angleOffset);
    v("offset", offset);
}

void PrefabFactory::Start() {
    if (!prefab.Get()) return;
    const Vec3 own = node()->Position();
    for (int32_t i = 0; i < number; ++i) {
        Node* copy = prefab.Get()->Instantiate(world(), node());
        if (!copy) return;
        // With initPos.x 2 and interval 1.5 the copies stand at x 2, 3.5 and 5, wherever this node
        // is.
        copy->SetPositionAndRotation(
            Vec3(initPos.x + static_cast<float>(i) * interval, own.y + initPos.y, own.z + initPos.z),
            Math::Euler(initQuaternion));
        copy->SetLocalScale(scale);
    }
}

void PrefabFactory::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("prefab", prefab);
    v("number", number);
    v("initPos", initPos);
    v("interval", interval);
    v("initQuaternion", initQuaternion);
    v("scale", scale);
}

void Rings::Start() {
    const int32_t count = static_cast<int32_t>(rings.size());
    if (count == 0) return;
    for (int32_t i = 0; i < ringNumber; ++i) {
        // The special ring is the third; with fewer templates the last stands in for it.
        int32_t pick = std::min(2, count - 1);
        // i counts from 0: 4, 9 and everything from 11 up keep the fixed pick, while 10 is still
        // random.
        if (!(i > 10 || i % 5 == 4) && count > 1) pick = Random::Range(0, count - 1);
        const Template* ring = rings[static_cast<size_t>(pick)].Get();
        Node* placed = ring ? ring->Instantiate(world(), node()) : nullptr;
        // A ring that could not be made leaves a gap, since the depth of the others comes from i.
        if (!placed) continue;
        placed->SetLocalPose(Vec3(0, static_cast<float>(-i), 0),
                             Math::Euler(0, Random::Range(0.0f, 360.0f), 0));
    }
}

void Rings::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("rings", rings);
    v("ringNumber", ringNumber);
}

void RingChild::OnTriggerEnter(Collider&) {
    Log::Info("わお");
}
