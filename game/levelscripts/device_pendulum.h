#pragma once
// A hanging chain of sections, simulated in double precision by position-based dynamics: many
// tiny substeps per physics step keep a long chain stiff without a joint solver.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

class Enemy;
class Renderer;

struct NodeDouble {
    glm::dvec3 velocity{0.0};
    glm::dvec3 position{0.0};
    glm::dvec3 previousPosition{0.0};
    double mass = 0;
    bool isFixed = false;

    void StepStart(glm::dvec3 gravity, double dt);
    void StepEnd(double dt);
    double InverseMass() const { return isFixed || mass <= 0 ? 0.0 : 1.0 / mass; }
};

class NPendulumSimulatorDouble {
public:
    /// Node 0 is fixed at `startPosition`; each free node (0.1 kg) lies one section further along a
    /// direction that starts up-and-out (mirrored for odd `index`, flatter for higher ones) and turns
    /// by `startAngleOffset` degrees about z from section to section.
    NPendulumSimulatorDouble(glm::dvec2 gravity, int32_t sections, double length, glm::dvec3 startPosition,
                             double startAngleOffset, int32_t index);

    void Simulate(double dt);
    const std::vector<NodeDouble>& Nodes() const { return nodes_; }
    double SectionLength() const { return sectionLength_; }

private:
    glm::dvec3 gravity_;
    double sectionLength_;
    std::vector<NodeDouble> nodes_;
};

struct PendulumSection {
    Ref<Renderer> jointRenderer;
    /// Sits on the section's end point.
    Ref<Node> hinge;
    Ref<Renderer> cry;
    /// The rod drawn from the previous point to the hinge.
    Ref<Node> joint;
    Ref<Enemy> enemy;
    Vec3 enemyPosition{0.0f};

    void Fields(FieldVisitor& v);
};

class Pendulum : public Component {
public:
    static constexpr int kSubsteps = 500;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Vec2 gravity{0, -9.81f};
    std::vector<PendulumSection> sections;
    float length = 1;
    Ref<Node> anchor;
    float startAngleOffset = 0;
    int32_t startIndex = 0;
    Vec3 startPosition{0.0f};
    AssetRef<Material> sharedMaterial;
    Color matColor{1, 1, 1, 1};
    Ref<Node> follow;

private:
    void Follow();
    std::unique_ptr<NPendulumSimulatorDouble> simulator_;
};
