#include "engine/fracture/mesh_cut.h"

#include <algorithm>
#include <array>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace {
// Distances within this of the plane count as on it (mesh units).
constexpr float kOnPlane = 1e-5f;

int SideOf(float distance) {
    return distance > kOnPlane ? 1 : distance < -kOnPlane ? -1 : 0;
}

/// Where the plane crosses each edge, for one half: open addressing over reused storage, so a cut
/// of a pooled piece does not reach the heap.
class EdgeTable {
public:
    /// Empties the table, with room for `edges` entries at half load.
    void Reset(size_t edges) {
        size_t size = 16;
        while (size < 2 * edges) size *= 2;
        keys_.assign(size, kEmpty);
        values_.resize(size);
        mask_ = size - 1;
    }
    /// The slot of `key`: `found` tells whether it holds the key or is the free slot for it.
    size_t Find(uint64_t key, bool& found) const {
        size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
        while (keys_[slot] != kEmpty && keys_[slot] != key) slot = (slot + 1) & mask_;
        found = keys_[slot] == key;
        return slot;
    }
    uint32_t Value(size_t slot) const { return values_[slot]; }
    void Set(size_t slot, uint64_t key, uint32_t value) {
        keys_[slot] = key;
        values_[slot] = value;
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> values_;
    size_t mask_ = 0;
};

/// One half under construction: vertices are copied from the source on first use.
struct HalfBuilder {
    const Mesh& source;
    const std::vector<float>& distance;
    Mesh& mesh;
    std::vector<int32_t>& remap;
    EdgeTable& edgeVertices;

    HalfBuilder(const Mesh& src, const std::vector<float>& d, size_t submeshCount, Mesh& out,
                std::vector<int32_t>& remapStorage, EdgeTable& edges)
        : source(src), distance(d), mesh(out), remap(remapStorage), edgeVertices(edges) {
        remap.assign(src.positions.size(), -1);
        edgeVertices.Reset(src.IndexCount());
        // Room for every source vertex and triangle plus the cut's own, so the half grows once.
        const size_t vertices = src.positions.size() + src.positions.size() / 2 + 8;
        mesh.positions.clear();
        mesh.normals.clear();
        mesh.uvs.clear();
        mesh.blendShapes.clear();
        mesh.positions.reserve(vertices);
        mesh.normals.reserve(vertices);
        mesh.uvs.reserve(vertices);
        for (auto& s : mesh.submeshes) s.clear();
        mesh.submeshes.resize(submeshCount);
        for (size_t s = 0; s < src.submeshes.size(); ++s)
            mesh.submeshes[s].reserve(src.submeshes[s].size() + src.submeshes[s].size() / 2 + 8);
    }

    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    }
    Vec2 SourceUv(uint32_t i) const { return i < source.uvs.size() ? source.uvs[i] : Vec2(0.0f); }
    uint32_t Vertex(uint32_t i) {
        if (remap[i] < 0)
            remap[i] = static_cast<int32_t>(Add(source.positions[i], source.normals[i], SourceUv(i)));
        return static_cast<uint32_t>(remap[i]);
    }
    /// Where the plane crosses the edge i-j (their distances have opposite signs).
    uint32_t EdgeVertex(uint32_t i, uint32_t j, std::vector<Vec3>& capPoints) {
        if (i > j) std::swap(i, j);
        const uint64_t key = (uint64_t(i) << 32) | j;
        bool found = false;
        const size_t slot = edgeVertices.Find(key, found);
        if (found) return edgeVertices.Value(slot);
        const float t = distance[i] / (distance[i] - distance[j]);
        const Vec3 p = Math::LerpUnclamped(source.positions[i], source.positions[j], t);
        const Vec3 n = Math::Normalized(Math::LerpUnclamped(source.normals[i], source.normals[j], t));
        const Vec2 uv = SourceUv(i) + (SourceUv(j) - SourceUv(i)) * t;
        const uint32_t index = Add(p, n, uv);
        edgeVertices.Set(slot, key, index);
        capPoints.push_back(p);
        return index;
    }

    /// Keeps the part of triangle (a, b, c) on side `sign` of the plane, fanned from its first corner.
    void Clip(size_t submesh, const std::array<uint32_t, 3>& tri, int sign, std::vector<Vec3>& capPoints) {
        std::array<uint32_t, 4> polygon{};
        int count = 0;
        for (int k = 0; k < 3; ++k) {
            const uint32_t cur = tri[k], next = tri[(k + 1) % 3];
            const int sc = SideOf(distance[cur]), sn = SideOf(distance[next]);
            if (sc * sign >= 0) polygon[count++] = Vertex(cur);
            if (sc * sn < 0) polygon[count++] = EdgeVertex(cur, next, capPoints);
        }
        auto& indices = mesh.submeshes[submesh];
        for (int k = 1; k + 1 < count; ++k)
            indices.insert(indices.end(), {polygon[0], polygon[k], polygon[k + 1]});
    }

    /// Closes the half with the convex polygon `hull` (counter-clockwise about the plane normal
    /// `n`); `outward` is the cap's normal.
    void AddCap(size_t submesh, const std::vector<Vec3>& hull, Vec3 u, Vec3 v, Vec3 outward) {
        if (hull.size() < 3) return;
        const bool reverse = glm::dot(outward, glm::cross(u, v)) < 0;
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        for (const Vec3& p : hull) Add(p, outward, Vec2(glm::dot(p, u), glm::dot(p, v)));
        auto& indices = mesh.submeshes[submesh];
        for (uint32_t k = 1; k + 1 < hull.size(); ++k) {
            if (reverse)
                indices.insert(indices.end(), {first, first + k + 1, first + k});
            else
                indices.insert(indices.end(), {first, first + k, first + k + 1});
        }
    }

    bool Finish() {
        bool any = false;
        for (auto& s : mesh.submeshes) any = any || !s.empty();
        if (any) mesh.MarkChanged();
        return any;
    }
};

struct HullPoint {
    Vec2 q;
    Vec3 p;
};

/// Working storage of the cuts on this thread, kept between cuts so that they stop allocating.
struct CutScratch {
    std::vector<float> distance;
    std::vector<int32_t> remapAbove, remapBelow;
    EdgeTable edgesAbove, edgesBelow;
    std::vector<Vec3> capPoints;
    std::vector<HullPoint> sorted, hullPoints;
    std::vector<Vec3> hull;
};
CutScratch& Scratch() {
    thread_local CutScratch scratch;
    return scratch;
}

/// Convex hull of points in the plane spanned by u and v, counter-clockwise, without repeats.
void PlaneHull(const std::vector<Vec3>& points, Vec3 u, Vec3 v, CutScratch& scratch) {
    std::vector<HullPoint>& ps = scratch.sorted;
    ps.clear();
    for (const Vec3& p : points) ps.push_back({Vec2(glm::dot(p, u), glm::dot(p, v)), p});
    std::sort(ps.begin(), ps.end(), [](const HullPoint& a, const HullPoint& b) {
        return a.q.x < b.q.x || (a.q.x == b.q.x && a.q.y < b.q.y);
    });
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    constexpr float kCollinear = 1e-10f;
    std::vector<HullPoint>& hull = scratch.hullPoints;
    hull.resize(2 * ps.size());
    size_t k = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2].q, hull[k - 1].q, ps[i].q) <= kCollinear) --k;
        hull[k++] = ps[i];
    }
    for (size_t i = ps.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2].q, hull[k - 1].q, ps[i].q) <= kCollinear) --k;
        hull[k++] = ps[i];
    }
    scratch.hull.clear();
    if (k > 1)
        for (size_t i = 0; i + 1 < k; ++i) scratch.hull.push_back(hull[i].p);
}

/// `to` takes `from`'s geometry into its own storage.
void CopyGeometry(const Mesh& from, Mesh& to) {
    to.positions.assign(from.positions.begin(), from.positions.end());
    to.normals.assign(from.normals.begin(), from.normals.end());
    to.uvs.assign(from.uvs.begin(), from.uvs.end());
    to.submeshes.resize(from.submeshes.size());
    for (size_t s = 0; s < from.submeshes.size(); ++s)
        to.submeshes[s].assign(from.submeshes[s].begin(), from.submeshes[s].end());
    to.blendShapes.clear();
    to.MarkChanged();
}

Node* CreatePiece(Node& victim, std::shared_ptr<Mesh> mesh,
                  const std::vector<std::shared_ptr<Material>>& materials, const MeshRenderer& source) {
    Node* piece = victim.world().CreateNode(victim.Name(), victim.Parent());
    piece->SetLocalPose(victim.LocalPosition(), victim.LocalRotation());
    piece->SetLocalScale(victim.LocalScale());
    piece->SetLayer(victim.Layer());
    piece->SetTag(victim.Tag());
    piece->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = piece->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials(materials);
    renderer->castShadows = source.castShadows;
    renderer->receiveShadows = source.receiveShadows;
    return piece;
}
}  // namespace

MeshCut::Sides MeshCut::Cut(const Mesh& mesh, Vec3 point, Vec3 normal, size_t capSubmesh, Mesh& above,
                            Mesh& below) {
    const Vec3 n = Math::Normalized(normal);
    if (n == Vec3(0.0f) || mesh.positions.empty() || mesh.normals.size() != mesh.positions.size()) return {};
    CutScratch& scratch = Scratch();
    std::vector<float>& distance = scratch.distance;
    distance.resize(mesh.positions.size());
    bool anyAbove = false, anyBelow = false;
    for (size_t i = 0; i < distance.size(); ++i) {
        distance[i] = glm::dot(n, mesh.positions[i] - point);
        anyAbove = anyAbove || distance[i] > kOnPlane;
        anyBelow = anyBelow || distance[i] < -kOnPlane;
    }
    if (!anyAbove || !anyBelow) {
        CopyGeometry(mesh, anyAbove ? above : below);
        return {anyAbove, !anyAbove, true};
    }

    const size_t submeshCount = std::max(mesh.submeshes.size(), capSubmesh + 1);
    HalfBuilder aboveHalf(mesh, distance, submeshCount, above, scratch.remapAbove, scratch.edgesAbove);
    HalfBuilder belowHalf(mesh, distance, submeshCount, below, scratch.remapBelow, scratch.edgesBelow);
    std::vector<Vec3>& capPoints = scratch.capPoints;
    capPoints.clear();
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const auto& indices = mesh.submeshes[s];
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::array<uint32_t, 3> tri{indices[t], indices[t + 1], indices[t + 2]};
            int lo = 1, hi = -1;
            for (uint32_t i : tri) {
                const int side = SideOf(distance[i]);
                lo = std::min(lo, side);
                hi = std::max(hi, side);
                // A corner on the plane is a corner of the cap when the plane only touches there.
                if (side == 0) capPoints.push_back(mesh.positions[i]);
            }
            if (lo >= 0 && hi > 0) {
                aboveHalf.Clip(s, tri, 1, capPoints);
            } else if (hi <= 0 && lo < 0) {
                belowHalf.Clip(s, tri, -1, capPoints);
            } else if (lo < 0 && hi > 0) {
                aboveHalf.Clip(s, tri, 1, capPoints);
                belowHalf.Clip(s, tri, -1, capPoints);
            }
        }
    }

    const Vec3 helper = std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = Math::Normalized(glm::cross(helper, n));
    const Vec3 v = glm::cross(n, u);
    PlaneHull(capPoints, u, v, scratch);
    aboveHalf.AddCap(capSubmesh, scratch.hull, u, v, -n);
    belowHalf.AddCap(capSubmesh, scratch.hull, u, v, n);
    const bool aboveKept = aboveHalf.Finish();
    const bool belowKept = belowHalf.Finish();
    return {aboveKept, belowKept, false};
}

MeshHalves MeshCut::Cut(const Mesh& mesh, Vec3 point, Vec3 normal, size_t capSubmesh) {
    MeshHalves halves{std::make_shared<Mesh>(), std::make_shared<Mesh>()};
    const Sides sides = Cut(mesh, point, normal, capSubmesh, *halves.above, *halves.below);
    // A plane that misses the mesh leaves it whole, as it was (path and blend shapes too).
    if (sides.missed) (sides.above ? halves.above : halves.below) = mesh.Clone();
    if (!sides.above) halves.above.reset();
    if (!sides.below) halves.below.reset();
    return halves;
}

void MeshCut::ReserveFor(const Mesh& mesh) {
    CutScratch& scratch = Scratch();
    // Each triangle adds at most its three corners or two crossings per half to the cap.
    const size_t capPoints = 3 * mesh.IndexCount() + 8;
    scratch.distance.reserve(mesh.positions.size());
    scratch.remapAbove.reserve(mesh.positions.size());
    scratch.remapBelow.reserve(mesh.positions.size());
    scratch.edgesAbove.Reset(mesh.IndexCount());
    scratch.edgesBelow.Reset(mesh.IndexCount());
    scratch.capPoints.reserve(capPoints);
    scratch.sorted.reserve(capPoints);
    scratch.hullPoints.reserve(2 * capPoints);
    scratch.hull.reserve(capPoints);
}

std::vector<Node*> MeshCut::Cut(Node& victim, Vec3 point, Vec3 normal, std::shared_ptr<Material> capMaterial,
                                bool keepVictim) {
    auto* filter = victim.GetComponent<MeshFilter>();
    auto* renderer = victim.GetComponent<MeshRenderer>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh || !renderer) return {};

    // The plane in the mesh's space: the normal scales with the node (n' = S R^-1 n).
    const Vec3 localPoint = victim.InverseTransformPoint(point);
    const Vec3 localNormal = victim.LossyScale() * victim.InverseTransformDirection(normal);

    std::vector<std::shared_ptr<Material>> materials = renderer->SharedMaterials();
    if (!capMaterial && !materials.empty()) capMaterial = materials.front();
    // Cut faces of earlier cuts (or faces drawn like the cap) already have a slot: add to it.
    size_t capSlot = 0;
    if (auto it = std::find(materials.begin(), materials.end(), capMaterial); it != materials.end()) {
        capSlot = static_cast<size_t>(it - materials.begin());
    } else {
        if (!materials.empty() && materials.size() < mesh->submeshes.size())
            materials.resize(mesh->submeshes.size(), materials.back());
        capSlot = materials.size();
        materials.push_back(capMaterial);
    }

    MeshHalves halves = Cut(*mesh, localPoint, localNormal, capSlot);
    if (!halves.above || !halves.below) return {};
    if (keepVictim) {
        filter->SetMesh(halves.below);
        renderer->SetSharedMaterials(materials);
        return {&victim, CreatePiece(victim, halves.above, materials, *renderer)};
    }
    return {CreatePiece(victim, halves.above, materials, *renderer),
            CreatePiece(victim, halves.below, materials, *renderer)};
}
