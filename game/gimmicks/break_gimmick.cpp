/*
 * Breaks a prop in one of two ways. The Exploder type hands the node to the fracture system, which
 * is prepared in Start. Otherwise each listed renderer is cut recursively by random planes, and
 * the results gather in `pieces`, where they get physics, a push and a delayed destruction.
 * BreakSelf drives the whole sequence and empties `pieces` at the end.
 */
#include "game/gimmicks/break_gimmick.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/fracture/fracture.h"
#include "engine/fracture/mesh_cut.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace {
constexpr float kPieceLifetime = 3.0f;
constexpr float kPushRadius = 3.0f;

bool Frozen(BreakGimmick::FreezeAxis set, BreakGimmick::FreezeAxis axis) {
    // `set` is a bit mask that may hold several axes; any shared bit counts as frozen.
    return (static_cast<int32_t>(set) & static_cast<int32_t>(axis)) != 0;
}
}  // namespace

Vec3 BreakGimmick::RandomCutNormal(FreezeAxis axis) {
    // The numbers are the normal itself (not angles), as the props were tuned with.
    auto component = [axis](FreezeAxis which) {
        return Frozen(axis, which) ? 0.0f : Random::Range(0.0f, 360.0f);
    };
    // Named locals fix the order of the random draws as x, y, z; as constructor arguments in
    // parentheses their order would be unspecified. With Y frozen and draws of 90 and 270 the
    // normal is (90, 0, 270).
    const float x = component(FreezeAxis::X);
    const float y = component(FreezeAxis::Y);
    const float z = component(FreezeAxis::Z);
    return Vec3(x, y, z);
}

void BreakGimmick::Start() {
    // The pieces are cut when it breaks, mid-play: have their storage ready by then.
    if (breakType == BreakType::Exploder) Fracture::Prepare(*node());
}

void BreakGimmick::BreakSelf() {
    if (breakSeAudioSource) {
        breakSeAudioSource->pitch = Random::Range(minPitch, maxPitch);
        breakSeAudioSource->Play();
    }
    if (breakType == BreakType::Exploder) {
        Fracture::Shatter(*node());
        // The steps below serve only the cutting path; `pieces` is not filled for the Exploder
        // type.
        return;
    }
    // The original colliders go first, so the new pieces do not spawn inside them and get pushed
    // out.
    for (const Ref<Collider>& collider : colliderList)
        if (collider) collider->SetEnabled(false);
    for (const Ref<MeshRenderer>& renderer : meshRendererList)
        if (renderer) BreakRenderer(*renderer);
    // Scheduled on the pieces themselves: this node may be among the deactivated ones.
    for (const Ref<Node>& piece : pieces)
        if (piece) world().Destroy(piece.Get(), kPieceLifetime);
    // The nodes are already scheduled for destruction, so only the references are dropped.
    pieces.clear();
}

void BreakGimmick::BreakRenderer(MeshRenderer& renderer) {
    Cut(renderer, numberOfCuts, false);
    // The offset is added in world axes and does not turn with the node.
    const Vec3 pushCentre = node()->Position() + breakForceOffset;
    // `pieces` also holds those of renderers broken earlier in the same call, so the collider and
    // rigidbody are added only where missing.
    for (const Ref<Node>& piece : pieces) {
        if (!piece) continue;
        piece->SetLayer(pieceLayer);
        MeshFilter* filter = piece->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
        // The collision shape is built from the piece's own cut mesh; a piece without a mesh gets
        // no collider but still gets a body.
        if (mesh && !piece->GetComponent<MeshCollider>())
            piece->AddComponent<MeshCollider>()->SetPoints(mesh->positions);
        Rigidbody* body = piece->GetComponent<Rigidbody>();
        if (!body) body = piece->AddComponent<Rigidbody>();
        body->AddExplosionForce(breakForce, pushCentre, kPushRadius, 0, ForceMode::Impulse);
    }
    renderer.node()->SetActive(false);
}

// Cuts once, then recurses into the results until the depth is used up. When every cut yields two
// halves, a depth of 3 gives 2, then 4, then 8 pieces.
void BreakGimmick::Cut(MeshRenderer& target, int depth, bool keepVictim) {
    const Vec3 normal = RandomCutNormal(freezeAxis);
    // Taken from the current bounds on each call, so a half is cut through its own middle and not
    // the original's.
    const Vec3 centre = target.WorldBounds().center;
    const std::vector<Node*> results =
        MeshCut::Cut(*target.node(), centre, normal, crossSectionMaterial.Shared(), keepVictim);
    // A victim that was kept comes back among the results but was listed by the cut that made it,
    // so it is skipped to avoid a duplicate.
    for (Node* result : results)
        if (result != target.node()) pieces.emplace_back(result);
    // Tested after the cut, so a depth of 1 or less still cuts once.
    if (depth < 2) return;
    // Later cuts keep their victim: a piece that is cut again becomes one of its own halves.
    for (Node* result : results)
        if (MeshRenderer* renderer = result->GetComponent<MeshRenderer>()) Cut(*renderer, depth - 1, true);
}

void BreakGimmick::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("breakType", breakType);
    v("breakSeAudioSource", breakSeAudioSource);
    v("minPitch", minPitch);
    v("maxPitch", maxPitch);
    v("numberOfCuts", numberOfCuts);
    v("crossSectionMaterial", crossSectionMaterial);
    v("colliderList", colliderList);
    v("meshRendererList", meshRendererList);
    v("pieceLayer", pieceLayer);
    v("breakForce", breakForce);
    v("breakForceOffset", breakForceOffset);
    v("freezeAxis", freezeAxis);
    v("pieces", pieces);
}
