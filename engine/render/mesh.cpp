/*
 * Builds the primitive meshes and keeps a mesh's derived data in step with its arrays. The helpers
 * append vertices and indices to submesh 0; Build picks them by type, then OrientTriangles
 * corrects the winding and MarkChanged computes the bounds, in that order, once all the geometry
 * exists. Primitive hands out one cached instance per type, while Clone gives a separate mesh to
 * edit. The two revision counters tell the GPU side what changed, so edits to the public arrays go
 * unnoticed until one of the Mark methods runs.
 */
#include "engine/render/mesh.h"

#include <array>
#include <string>

#include "engine/render/gpu_resources.h"

namespace {
constexpr int kSegments = 24;  // around the axis
constexpr int kRings = 16;     // pole to pole

// `right` and `up` are half extents: Build passes 0.5 for the box and gets sides of length 1. The
// quad faces against cross(right, up), so right = +X with up = +Y faces -Z. Swapping the two
// vectors or negating one turns it round.
void AddQuad(Mesh& m, Vec3 center, Vec3 right, Vec3 up) {
    const Vec3 normal = -glm::normalize(glm::cross(right, up));
    // Taken before the corners are pushed, so the indices below point at this quad even when the
    // mesh already holds others.
    const uint32_t base = uint32_t(m.positions.size());
    const Vec3 corners[4] = {center - right - up, center + right - up, center + right + up,
                             center - right + up};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    m.submeshes[0].insert(m.submeshes[0].end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

/// Adds a grid of (rows + 1) x (kSegments + 1) vertices from `vertex(row, segment)`.
template <class F>
void AddGrid(Mesh& m, int rows, F&& vertex) {
    const uint32_t base = uint32_t(m.positions.size());
    // `vertex` must append exactly one vertex per call, row by row, because the indices below are
    // computed from that layout. The extra column at s = kSegments repeats the position of column
    // 0 with u = 1, so the texture does not run backwards across the seam.
    for (int r = 0; r <= rows; ++r)
        for (int s = 0; s <= kSegments; ++s) vertex(r, s);
    auto& idx = m.submeshes[0];
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // a and b are neighbours in one row, c and d lie below them. With base 0, r = 1 and s
            // = 2 this gives a = 27, b = 28, c = 52, d = 53, as a row holds 25 vertices.
            uint32_t a = base + r * (kSegments + 1) + s, b = a + 1, c = a + kSegments + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
}

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

/// Generated grids wind by construction order only roughly; this puts every triangle the
/// clockwise way round (cross product along the vertex normals).
void OrientTriangles(Mesh& m) {
    for (auto& idx : m.submeshes)
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vec3 &a = m.positions[idx[t]], &b = m.positions[idx[t + 1]], &c = m.positions[idx[t + 2]];
            const Vec3 n = m.normals[idx[t]] + m.normals[idx[t + 1]] + m.normals[idx[t + 2]];
            // The summed vertex normals stand for the outward side. Triangles collapsed at a pole
            // have a zero cross product and stay as they are.
            if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(idx[t + 1], idx[t + 2]);
        }
}

/// Sphere-like surface of revolution: rings from the top pole to the bottom one; `centerY` moves
/// the upper half up and the lower half down (a capsule's hemispheres).
void AddRoundBody(Mesh& m, float radius, float halfCylinder) {
    const float totalHeight = 2 * (radius + halfCylinder);
    // kRings + 1 rows of quads need 18 rings of vertices, one more than the sphere has, to make
    // room for the doubled equator. Ring 8 is the upper equator, ring 9 the lower one, and ring 17
    // maps back to ring 16, the bottom pole. For the sphere both equators coincide and the band
    // between them has no area.
    AddGrid(m, kRings + 1, [&](int r, int s) {
        // Two rings share the equator so the cylinder part stretches between them.
        const int ringOnSphere = r <= kRings / 2 ? r : r - 1;
        const float offset = r <= kRings / 2 ? halfCylinder : -halfCylinder;
        const float theta = Math::Pi * float(ringOnSphere) / kRings;
        const float phi = 2 * Math::Pi * float(s) / kSegments;
        const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        const Vec3 p = n * radius + Vec3(0, offset, 0);
        // v follows height, not angle: on the capsule (total height 2) the upper equator at y =
        // 0.5 gets (0.5 + 1) / 2 = 0.75.
        AddVertex(m, p, n, {float(s) / kSegments, (p.y + totalHeight / 2) / totalHeight});
    });
}

std::shared_ptr<Mesh> Build(PrimitiveType type) {
    auto m = std::make_shared<Mesh>();
    // The helpers write to submeshes[0] without checking, so it must exist before any of them
    // runs.
    m->submeshes.resize(1);
    switch (type) {
        case PrimitiveType::None:
            return nullptr;
        case PrimitiveType::Box: {
            const float h = 0.5f;
            const Vec3 x(h, 0, 0), y(0, h, 0), z(0, 0, h);
            AddQuad(*m, -z, x, y);   // front, facing -Z
            AddQuad(*m, z, -x, y);   // back
            AddQuad(*m, x, z, y);    // right
            AddQuad(*m, -x, -z, y);  // left
            AddQuad(*m, y, x, z);    // top
            AddQuad(*m, -y, x, -z);  // bottom
            break;
        }
        case PrimitiveType::Sphere:
            AddRoundBody(*m, 0.5f, 0.0f);
            break;
        case PrimitiveType::Capsule:
            AddRoundBody(*m, 0.5f, 0.5f);
            break;
        case PrimitiveType::Cylinder: {
            // Row 0 is the upper edge and row 1 the lower. The wall has its own vertices with
            // radial normals, apart from the caps, which keeps the rim a hard edge.
            AddGrid(*m, 1, [&](int r, int s) {
                const float phi = 2 * Math::Pi * float(s) / kSegments;
                const Vec3 n(std::cos(phi), 0, std::sin(phi));
                AddVertex(*m, n * 0.5f + Vec3(0, r == 0 ? 1.0f : -1.0f, 0), n,
                          {float(s) / kSegments, r == 0 ? 1.0f : 0.0f});
            });
            for (float side : {1.0f, -1.0f}) {
                const uint32_t center = uint32_t(m->positions.size());
                AddVertex(*m, {0, side, 0}, {0, side, 0}, {0.5f, 0.5f});
                for (int s = 0; s <= kSegments; ++s) {
                    const float phi = 2 * Math::Pi * float(s) / kSegments;
                    const Vec2 c(std::cos(phi), std::sin(phi));
                    AddVertex(*m, {c.x * 0.5f, side, c.y * 0.5f}, {0, side, 0}, c * 0.5f + Vec2(0.5f));
                    // Rim vertex s sits at center + 1 + s, so this joins the previous rim vertex
                    // with the one just added; s = 0 has no predecessor. Both caps use the same
                    // order, and OrientTriangles turns the one that faces the wrong way.
                    if (s > 0)
                        m->submeshes[0].insert(m->submeshes[0].end(), {center, center + s, center + s + 1});
                }
            }
            break;
        }
        case PrimitiveType::Plane:
            AddQuad(*m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5});
            break;
        case PrimitiveType::Quad:
            AddQuad(*m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});
            break;
    }
    OrientTriangles(*m);
    m->MarkChanged();
    return m;
}
}  // namespace

Mesh::~Mesh() {
    // A handle of 0 means nothing was uploaded, so there is nothing to report.
    if (gpuHandle) GpuResources::MeshDestroyed(*this);
}

void Mesh::MarkChanged() {
    // Bumps both counters, since the call below raises `revision` as well.
    ++topologyRevision;
    MarkVerticesChanged();
}

void Mesh::MarkVerticesChanged() {
    ++revision;
    // An empty mesh gets default bounds; the code below reads positions[0].
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// Vertices are smoothed only where triangles share an index, so duplicated vertices along a seam
// or hard edge keep separate normals. No revision is bumped here; call one of the Mark methods
// afterwards.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0.0f));
    for (const auto& idx : submeshes)
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
            // Bad indices are skipped, so this can run on a mesh that has not passed Validate.
            if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
            // Left unnormalized on purpose: its length is twice the triangle's area, which gives
            // the weighting. Legs of 1 and 2 at a right angle add a vector of length 2, legs of 1
            // and 1 only length 1.
            const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (Vec3& n : normals) n = Math::Normalized(n);
}

int Mesh::BlendShapeIndex(const std::string& name) const {
    // With duplicate names the first shape wins.
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == name) return int(i);
    return -1;
}

size_t Mesh::IndexCount() const {
    size_t count = 0;
    for (const auto& idx : submeshes) count += idx.size();
    return count;
}

bool Mesh::Validate(std::string* error) const {
    // Returns false so that each check can report and leave in one statement. `error` may be null,
    // and it is left untouched when the mesh passes.
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // Normals are required, while uvs and a shape's normal offsets may be empty. Checking stops at
    // the first problem.
    if (normals.size() != positions.size())
        return fail("expected " + std::to_string(positions.size()) + " normals, found " +
                    std::to_string(normals.size()));
    if (!uvs.empty() && uvs.size() != positions.size())
        return fail("expected " + std::to_string(positions.size()) + " uvs, found " +
                    std::to_string(uvs.size()));
    for (const BlendShape& shape : blendShapes) {
        if (shape.deltaPositions.size() != positions.size())
            return fail("blend shape \"" + shape.name + "\": expected " + std::to_string(positions.size()) +
                        " position offsets, found " + std::to_string(shape.deltaPositions.size()));
        if (!shape.deltaNormals.empty() && shape.deltaNormals.size() != positions.size())
            return fail("blend shape \"" + shape.name + "\": expected " + std::to_string(positions.size()) +
                        " normal offsets, found " + std::to_string(shape.deltaNormals.size()));
    }
    for (size_t s = 0; s < submeshes.size(); ++s) {
        if (submeshes[s].size() % 3 != 0)
            return fail("submesh " + std::to_string(s) + ": the index count is not a multiple of 3");
        for (uint32_t i : submeshes[s])
            if (i >= positions.size())
                return fail("submesh " + std::to_string(s) + ": index " + std::to_string(i) +
                            " is out of range");
    }
    return true;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // One slot per PrimitiveType, indexed by its value, so a new enumerator needs a larger array.
    // The slot for None stays null because Build returns null for it.
    static std::array<std::shared_ptr<Mesh>, 7> cache;
    auto& slot = cache[size_t(type)];
    if (!slot) slot = Build(type);
    return slot;
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    // The GPU handle and revisions are not copied: the clone starts as not uploaded, and two
    // meshes never share one GPU object. MarkChanged below fills in the bounds, which are not
    // copied either.
    auto copy = std::make_shared<Mesh>();
    copy->positions = positions;
    copy->normals = normals;
    copy->uvs = uvs;
    copy->submeshes = submeshes;
    copy->blendShapes = blendShapes;
    copy->SetPath(Path());
    copy->MarkChanged();
    return copy;
}
