#pragma once
// Plane cuts of convex meshes. A cut splits every triangle the plane crosses and closes each half
// with a flat cap, so both halves stay closed convex meshes (fit for convex colliders).
#include <memory>
#include <vector>

#include "engine/math/math.h"

class Material;
class Mesh;
class Node;

/// The two halves of a cut: `above` lies on the side the normal points to. A half is null when the
/// plane leaves nothing of the mesh on its side.
struct MeshHalves {
    std::shared_ptr<Mesh> above;
    std::shared_ptr<Mesh> below;
};

class MeshCut {
public:
    /// Which halves of a cut got anything; `missed` when the plane left the mesh whole on one side.
    struct Sides {
        bool above = false;
        bool below = false;
        bool missed = false;
    };
    /// As the cut below, but into `above` and `below`, reusing their storage: a half that gets
    /// nothing is left unspecified. With storage and ReserveFor sized for the mesh, allocates nothing.
    static Sides Cut(const Mesh& mesh, Vec3 point, Vec3 normal, size_t capSubmesh, Mesh& above, Mesh& below);
    /// Grows this thread's working storage for cuts of `mesh` and of anything smaller.
    static void ReserveFor(const Mesh& mesh);

    /// Cuts `mesh` (convex, in its own space) by the plane through `point` with `normal`. The caps
    /// go into submesh `capSubmesh` (a new last one when it equals the submesh count).
    static MeshHalves Cut(const Mesh& mesh, Vec3 point, Vec3 normal, size_t capSubmesh);

    /// Cuts the mesh drawn by `victim`'s MeshFilter and MeshRenderer by a world-space plane. With
    /// `keepVictim` the victim keeps the half below the plane and one new node (a sibling with the
    /// victim's placement, layer, tag and materials) takes the other: the result is {victim, new}.
    /// Without, two new nodes take the halves and the victim is left as it was. The cut faces are
    /// drawn with `capMaterial` (the victim's first material when null). Empty when the plane
    /// misses the mesh or the victim has no mesh.
    static std::vector<Node*> Cut(Node& victim, Vec3 point, Vec3 normal,
                                  std::shared_ptr<Material> capMaterial, bool keepVictim);
};
