#pragma once
// Shattering: a node's meshes are replaced by convex fragments that fly apart. Fragments come from
// one pool per world, carry the fragment tag, and stay until the pool is told to deactivate them.
#include <memory>
#include <string_view>

#include "engine/core/layers.h"

class Material;
class Node;
class World;

struct ShatterSettings {
    /// Pieces per mesh (at least 2).
    int fragmentCount = 8;
    /// m/s outwards from the shattered node's centre, on top of its own velocity.
    float explodeSpeed = 4.0f;
    /// Total mass of the pieces of a node without a body (kg).
    float massWithoutBody = 1.0f;
    int fragmentLayer = Layers::Fragment;
    /// Cut faces; the mesh's first material when null.
    std::shared_ptr<Material> capMaterial;
};

class Fracture {
public:
    /// The tag of every fragment node; the hand and gimmicks ignore what carries it.
    static constexpr std::string_view FragmentTag = "Fragment";
    /// Fragments alive at once per world; past it the oldest are taken back.
    static constexpr int MaxFragments = 192;

    /// Replaces every active mesh at or below `node` by fragments and deactivates `node`. Returns
    /// how many fragments were placed (0 when it draws nothing; the node is then left alone).
    static int Shatter(Node& node, const ShatterSettings& settings = {});
    /// Makes ready, ahead (when `node` is loaded), what shattering it with `settings` takes, so that
    /// the shatter itself reaches the heap no more. Shatter works unprepared too, only dearer.
    static void Prepare(Node& node, const ShatterSettings& settings = {});
    /// Takes every fragment of the current world back into its pool.
    static void DeactivateAllFragments();
    static void DeactivateAllFragments(World& world);
    /// Fragments currently flying or lying in `world`.
    static int ActiveFragmentCount(World& world);
};
