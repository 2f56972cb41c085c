/*
 * Builds one eight-corner box mesh in Awake and refits it to the target enemy's renderer bounds on
 * every Update. Awake fills in the renderer and the mesh that Update relies on; without either,
 * Update does nothing.
 */
#include "game/enemies/plane_covering_enemy.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_renderer.h"
#include "game/enemies/enemy.h"

namespace {
// The corner index encodes its signs: bit 0 set means +x, bit 1 set means -y, bit 2 set means +z.
// kTriangles relies on this order, with two triangles per face.
constexpr Vec3 kCorners[8] = {{-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, -1},
                              {-1, 1, 1},  {1, 1, 1},  {-1, -1, 1},  {1, -1, 1}};
constexpr uint32_t kTriangles[36] = {0, 1, 2, 2, 1, 3, 4, 5, 0, 0, 5, 1, 4, 0, 6, 6, 0, 2,
                                     1, 5, 3, 3, 5, 7, 5, 4, 7, 7, 4, 6, 7, 6, 3, 3, 6, 2};
}  // namespace

void PlaneCoveringEnemy::Awake() {
    meshFilter = GetComponent<MeshFilter>();
    meshRenderer = GetComponent<MeshRenderer>();
    // The lookup happens only here, so a target assigned after Awake is not picked up.
    if (targetEnemy)
        enemySkinnedMeshRenderer = targetEnemy->node()->GetComponentInChildren<SkinnedRenderer>();
    mesh = std::make_shared<Mesh>();
    mesh->positions.assign(std::begin(kCorners), std::end(kCorners));
    mesh->submeshes.emplace_back(std::begin(kTriangles), std::end(kTriangles));
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    if (meshFilter) meshFilter->SetMesh(mesh);
}

void PlaneCoveringEnemy::Update() {
    if (!enemySkinnedMeshRenderer || !mesh) return;
    const Bounds bounds = enemySkinnedMeshRenderer->WorldBounds();
    const Vec3 half = bounds.extents * boundsExpander;
    for (size_t i = 0; i < vertices.size(); ++i) {
        // With center (0, 1, 0), extents (0.5, 1, 0.5) and an expander of 1.2, corner 0 lands at
        // (-0.6, 2.2, -0.6).
        vertices[i] = bounds.center + kCorners[i] * half;
        mesh->positions[i] = vertices[i];
    }
    mesh->MarkChanged();  // also sets the mesh bounds to the new corners
}

void PlaneCoveringEnemy::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("targetEnemy", targetEnemy);
    v("boundsExpander", boundsExpander);
}
