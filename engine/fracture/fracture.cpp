#include "engine/fracture/fracture.h"

#include <algorithm>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/fracture/mesh_cut.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace {
/// The world's fragments under one root node, reused in turn.
class FragmentPool final : public WorldSystem {
public:
    explicit FragmentPool(World& world) : world_(world) {}

    /// A switched-off fragment: a free one, a new one below the cap, else the oldest in use.
    Node* Take() {
        Prune();
        for (const Ref<Node>& n : nodes_)
            if (!n->ActiveSelf()) return n.Get();
        Node* node = nullptr;
        if (static_cast<int>(nodes_.size()) < Fracture::MaxFragments) {
            node = world_.CreateNode("Fragment", Root());
            node->SetActive(false);
            node->SetTag(std::string(Fracture::FragmentTag));
            node->AddComponent<MeshFilter>();
            node->AddComponent<MeshRenderer>();
            node->AddComponent<MeshCollider>();
            node->AddComponent<Rigidbody>();
            nodes_.emplace_back(node);
        } else {
            node = nodes_[next_++ % nodes_.size()].Get();
            node->SetActive(false);
        }
        return node;
    }
    void DeactivateAll() {
        Prune();
        for (const Ref<Node>& n : nodes_) n->SetActive(false);
    }
    int ActiveCount() {
        Prune();
        return static_cast<int>(
            std::count_if(nodes_.begin(), nodes_.end(), [](const Ref<Node>& n) { return n->ActiveSelf(); }));
    }

private:
    Node* Root() {
        if (!root_) root_ = world_.CreateNode("FragmentPool");
        return root_.Get();
    }
    void Prune() {
        std::erase_if(nodes_, [](const Ref<Node>& n) { return !n || n->IsDestroying(); });
    }

    World& world_;
    Ref<Node> root_;
    std::vector<Ref<Node>> nodes_;
    size_t next_ = 0;
};

float BoundsVolume(const Mesh& m) {
    const Vec3 s = m.LocalBounds().Size();
    return s.x * s.y * s.z;
}

/// The mesh with the node's scale baked in, so pieces can live on unscaled nodes.
std::shared_ptr<Mesh> Baked(const Mesh& source, Vec3 scale) {
    std::shared_ptr<Mesh> m = source.Clone();
    for (Vec3& p : m->positions) p *= scale;
    for (Vec3& n : m->normals) n = Math::Normalized(n / scale);
    // Mirrored scales turn the winding inside out.
    if (scale.x * scale.y * scale.z < 0)
        for (auto& s : m->submeshes)
            for (size_t t = 0; t + 2 < s.size(); t += 3) std::swap(s[t + 1], s[t + 2]);
    m->MarkChanged();
    return m;
}

/// Splits the largest piece through its centre until there are `count` pieces.
void Split(std::vector<std::shared_ptr<Mesh>>& pieces, int count, size_t capSubmesh) {
    // A cut through the centre of a closed convex piece always has two halves; the attempts only
    // guard against degenerate (flat) input.
    for (int attempts = 0; static_cast<int>(pieces.size()) < count && attempts < 4 * count; ++attempts) {
        auto largest = std::max_element(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
            return BoundsVolume(*a) < BoundsVolume(*b);
        });
        MeshHalves halves =
            MeshCut::Cut(**largest, (*largest)->LocalBounds().center, Random::OnUnitSphere(), capSubmesh);
        if (!halves.above || !halves.below) continue;
        *largest = std::move(halves.above);
        pieces.push_back(std::move(halves.below));
    }
}

struct Source {
    MeshRenderer* renderer;
    const Mesh* mesh;
};
}  // namespace

int Fracture::Shatter(Node& node, const ShatterSettings& settings) {
    std::vector<Source> sources;
    for (MeshRenderer* r : node.GetComponentsInChildren<MeshRenderer>()) {
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (const Mesh* mesh = filter ? filter->SharedMesh() : nullptr; mesh && !mesh->positions.empty())
            sources.push_back({r, mesh});
    }
    if (sources.empty()) return 0;

    Bounds all = sources.front().renderer->WorldBounds();
    for (const Source& s : sources) all.Encapsulate(s.renderer->WorldBounds());
    const Rigidbody* body = node.GetComponentInParent<Rigidbody>();
    const Vec3 inherited = body ? body->Velocity() : Vec3(0.0f);
    const float totalMass = body ? body->Mass() : settings.massWithoutBody;
    const int perMesh = std::max(2, settings.fragmentCount);
    const float pieceMass = std::max(0.01f, totalMass / static_cast<float>(perMesh * sources.size()));

    FragmentPool& pool = node.world().System<FragmentPool>();
    int placed = 0;
    for (const Source& s : sources) {
        Node* rn = s.renderer->node();
        std::vector<std::shared_ptr<Material>> materials = s.renderer->SharedMaterials();
        std::shared_ptr<Material> cap = settings.capMaterial;
        if (!cap && !materials.empty()) cap = materials.front();
        const size_t capSubmesh = std::max(s.mesh->submeshes.size(), materials.size());
        if (!materials.empty()) materials.resize(capSubmesh, materials.back());
        materials.push_back(cap);

        std::vector<std::shared_ptr<Mesh>> pieces{Baked(*s.mesh, rn->LossyScale())};
        Split(pieces, perMesh, capSubmesh);
        const Quat rotation = rn->Rotation();
        for (std::shared_ptr<Mesh>& piece : pieces) {
            const Vec3 centre = piece->LocalBounds().center;
            for (Vec3& p : piece->positions) p -= centre;
            piece->MarkChanged();
            const Vec3 position = rn->Position() + rotation * centre;

            Node* fragment = pool.Take();
            fragment->SetLayer(settings.fragmentLayer);
            fragment->SetPositionAndRotation(position, rotation);
            fragment->GetComponent<MeshCollider>()->SetPoints(piece->positions);
            fragment->GetComponent<MeshFilter>()->SetMesh(piece);
            fragment->GetComponent<MeshRenderer>()->SetSharedMaterials(materials);
            auto* rb = fragment->GetComponent<Rigidbody>();
            rb->SetMass(pieceMass);
            rb->SetVelocity(inherited + Math::Normalized(position - all.center) * settings.explodeSpeed);
            rb->SetAngularVelocity(Vec3(0.0f));
            fragment->SetActive(true);
            ++placed;
        }
    }
    node.SetActive(false);
    return placed;
}

void Fracture::DeactivateAllFragments() {
    if (World* world = World::Current()) DeactivateAllFragments(*world);
}

void Fracture::DeactivateAllFragments(World& world) {
    if (auto* pool = world.FindSystem<FragmentPool>()) pool->DeactivateAll();
}

int Fracture::ActiveFragmentCount(World& world) {
    auto* pool = world.FindSystem<FragmentPool>();
    return pool ? pool->ActiveCount() : 0;
}
