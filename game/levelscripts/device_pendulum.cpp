/*
 * Simulates a hanging chain and lays scene nodes along it. Start builds the simulator, FixedUpdate
 * advances it in many small substeps, and Update places hinges, living enemies and rods at the
 * resulting points. Each substep predicts the free nodes under gravity, corrects section lengths
 * from the root down, then derives velocities from the movement that remains. Point 0 is the fixed
 * root, so section i ends at point i + 1.
 */
#include "game/levelscripts/device_pendulum.h"

#include <cmath>
#include <memory>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/enemies/enemy.h"

namespace {
constexpr double kFreeNodeMass = 0.1;
}  // namespace

void NodeDouble::StepStart(glm::dvec3 gravity, double dt) {
    // Velocity is updated before position, and the old position is saved before the move because
    // StepEnd measures from it.
    velocity += gravity * dt;
    previousPosition = position;
    position += velocity * dt;
}

void NodeDouble::StepEnd(double dt) {
    // Taken from the corrected position, so the length correction also takes out the speed that
    // stretched the section. `dt` must not be zero; Simulate returns early to ensure that.
    velocity = (position - previousPosition) / dt;
}

NPendulumSimulatorDouble::NPendulumSimulatorDouble(glm::dvec2 gravity, int32_t sections, double length,
                                                   glm::dvec3 startPosition, double startAngleOffset,
                                                   int32_t index)
    : gravity_(gravity.x, gravity.y, 0.0) {
    // A negative count is treated as zero, which leaves the root alone.
    const int32_t n = std::max(sections, 0);
    const double total = n * length;
    // `length` is per section, not for the chain: 4 sections of 0.5 total 2 and give 0.5 again.
    sectionLength_ = n > 0 ? total / n : 0.0;
    NodeDouble root;
    root.position = root.previousPosition = startPosition;
    root.isFixed = true;
    nodes_.push_back(root);
    // Indices work in left and right pairs: 0 and 1 start with a y part of 0.6, 2 and 3 with 0.5.
    // Normalizing keeps the section length independent of this slope.
    glm::dvec3 direction =
        glm::normalize(glm::dvec3(index % 2 ? -1.0 : 1.0, 0.6 - 0.1 * std::floor(index / 2.0), 0.0));
    const double turn = glm::radians(startAngleOffset);
    for (int32_t i = 0; i < n; ++i) {
        NodeDouble next;
        next.position = next.previousPosition = nodes_.back().position + direction * sectionLength_;
        next.mass = kFreeNodeMass;
        nodes_.push_back(next);
        // Turned after the node is placed, so the first section keeps the starting direction; at
        // 10 degrees the third is turned by 20.
        direction = glm::dvec3(direction.x * std::cos(turn) - direction.y * std::sin(turn),
                               direction.x * std::sin(turn) + direction.y * std::cos(turn), 0.0);
    }
}

void NPendulumSimulatorDouble::Simulate(double dt) {
    if (dt <= 0) return;
    for (size_t i = 1; i < nodes_.size(); ++i) nodes_[i].StepStart(gravity_, dt);
    // A single pass: correcting one section moves its upper node and so disturbs the section
    // before. The error left over is taken up in the next substep.
    for (size_t i = 0; i + 1 < nodes_.size(); ++i) {
        NodeDouble& a = nodes_[i];
        NodeDouble& b = nodes_[i + 1];
        const glm::dvec3 delta = b.position - a.position;
        const double distance = glm::length(delta);
        const double wa = a.InverseMass(), wb = b.InverseMass();
        // Coincident or both fixed: no direction to correct along.
        if (distance <= 0 || wa + wb <= 0) continue;
        // The error is shared by inverse mass. For two free nodes 1.2 apart with a section length
        // of 1, each moves 0.1 towards the other; below the fixed root, whose inverse mass is 0,
        // the lower node moves the full 0.2.
        const double s = (sectionLength_ - distance) / distance / (wa + wb);
        a.position -= wa * s * delta;
        b.position += wb * s * delta;
    }
    for (size_t i = 1; i < nodes_.size(); ++i) nodes_[i].StepEnd(dt);
}

void PendulumSection::Fields(FieldVisitor& v) {
    v("jointRenderer", jointRenderer);
    v("hinge", hinge);
    v("cry", cry);
    v("joint", joint);
    v("enemy", enemy);
    v("enemyPosition", enemyPosition);
}

void Pendulum::Start() {
    // Read before this node is moved below, and only once: an anchor that moves later shifts the
    // start of the first rod, not the simulated root.
    const Vec3 top = anchor ? anchor->Position() : node()->Position();
    simulator_ =
        std::make_unique<NPendulumSimulatorDouble>(glm::dvec2(gravity), static_cast<int32_t>(sections.size()),
                                                   length, glm::dvec3(top), startAngleOffset, startIndex);
    node()->SetLocalPosition(startPosition);
    if (sharedMaterial.Get()) {
        // The clone keeps the tint out of the shared asset; all sections then use this one copy.
        std::shared_ptr<Material> tinted = sharedMaterial.Get()->Clone();
        tinted->SetColor("_DiffColor", matColor);
        // The lit shader draws _BaseColor.
        tinted->SetColor("_BaseColor", matColor);
        for (PendulumSection& section : sections) {
            if (section.jointRenderer) section.jointRenderer->SetSharedMaterial(tinted);
            if (section.cry) section.cry->SetSharedMaterial(tinted);
            if (section.hinge)
                if (Renderer* r = section.hinge->GetComponent<Renderer>()) r->SetSharedMaterial(tinted);
        }
    }
    // With `follow` set, this replaces the start position given above.
    Follow();
}

void Pendulum::FixedUpdate() {
    if (!simulator_) return;
    // A physics step of 0.02 s, for example, becomes 500 steps of 0.00004 s.
    const double dt = Time::FixedDeltaTime() / kSubsteps;
    for (int i = 0; i < kSubsteps; ++i) simulator_->Simulate(dt);
    Follow();
}

void Pendulum::Update() {
    if (!simulator_) return;
    const auto& points = simulator_->Nodes();
    Vec3 previous = anchor ? anchor->Position() : Vec3(points.front().position);
    for (size_t i = 0; i < sections.size() && i + 1 < points.size(); ++i) {
        PendulumSection& section = sections[i];
        const Vec3 end(points[i + 1].position);
        if (section.hinge) section.hinge->SetPosition(end);
        // A killed enemy is no longer placed, so the chain lets go of it.
        if (section.enemy && !section.enemy->killed)
            section.enemy->node()->SetPosition(end + section.enemyPosition);
        if (section.joint) {
            const float distance = glm::length(end - previous);
            section.joint->SetPosition((previous + end) * 0.5f);
            // Two points in the same place give no direction to look in, so the rod keeps its
            // rotation. Its z axis lies along the section, hence the distance as z scale.
            if (distance > 0) section.joint->LookAt(previous);
            section.joint->SetLocalScale(Vec3(0.5f, 0.5f, distance));
        }
        previous = end;
    }
}

void Pendulum::Follow() {
    if (follow) node()->SetPosition(follow->Position());
}

void Pendulum::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("gravity", gravity);
    v("sections", sections);
    v("length", length);
    v("anchor", anchor);
    v("startAngleOffset", startAngleOffset);
    v("startIndex", startIndex);
    v("startPosition", startPosition);
    v("sharedMaterial", sharedMaterial);
    v("matColor", matColor);
    v("follow", follow);
}
