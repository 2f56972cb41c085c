#pragma once
// Shatters a prop: either the fracture package breaks it into flying fragments, or its meshes are
// cut by random planes, over and over, into pieces that are blown apart and removed after 3 s.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

class AudioSource;
class MeshRenderer;

class BreakGimmick : public Component {
public:
    enum class BreakType : int32_t { Exploder = 0, MeshCut = 1 };
    /// Flags: the axes kept out of the random cut directions.
    enum class FreezeAxis : int32_t { None = 0, X = 1, Y = 2, Z = 4 };

    void Start() override;
    void BreakSelf();
    void Fields(FieldVisitor& v) override;

    BreakType breakType = BreakType::Exploder;
    Ref<AudioSource> breakSeAudioSource;
    float minPitch = 0.9f;
    float maxPitch = 1.1f;
    /// Depth of the recursive cutting: up to 2^n pieces per mesh.
    int32_t numberOfCuts = 3;
    AssetRef<Material> crossSectionMaterial;
    /// Disabled when cutting.
    std::vector<Ref<Collider>> colliderList;
    std::vector<Ref<MeshRenderer>> meshRendererList;
    int32_t pieceLayer = 0;
    float breakForce = 5;
    /// Centre of the pieces' push, relative to this node's position.
    Vec3 breakForceOffset{0.0f};
    FreezeAxis freezeAxis = FreezeAxis::None;
    std::vector<Ref<Node>> pieces;

    /// A random cut normal: components in [0, 360), the frozen axes 0.
    static Vec3 RandomCutNormal(FreezeAxis freezeAxis);

private:
    void BreakRenderer(MeshRenderer& renderer);
    /// Cuts `target`'s node through its bounds' centre, then each result again, `depth` deep.
    void Cut(MeshRenderer& target, int depth, bool keepVictim);
};

template <>
struct EnumNames<BreakGimmick::BreakType> {
    static constexpr std::array names{"Exploder", "MeshCut"};
};
