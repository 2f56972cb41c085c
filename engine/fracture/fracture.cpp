#include "engine/fracture/fracture.h"

#include <algorithm>
#include <cmath>
#include <utility>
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
struct Source {
    MeshRenderer* renderer;
    const Mesh* mesh;
};

/// The world's fragments under one root node, reused in turn, with the storage their pieces are
/// cut into: a shatter of a prepared node reaches the heap no more.
class FragmentPool final : public WorldSystem {
public:
    explicit FragmentPool(World& world) : world_(world) {}

    /// A switched-off fragment: a free one, a new one below the cap, else the oldest in use.
    Node* Take() {
        Prune();
        for (const Ref<Node>& n : nodes_)
            if (!n->ActiveSelf()) return n.Get();
        if (static_cast<int>(nodes_.size()) < Fracture::MaxFragments) return Create();
        Node* node = nodes_[next_++ % nodes_.size()].Get();
        node->SetActive(false);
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

    /// Storage for a piece: a spare one when there is one.
    std::shared_ptr<Mesh> TakeMesh() {
        if (spareMeshes_.empty()) return std::make_shared<Mesh>();
        std::shared_ptr<Mesh> mesh = std::move(spareMeshes_.back());
        spareMeshes_.pop_back();
        return mesh;
    }
    /// Keeps `mesh` for later pieces unless something else still draws or holds it.
    void GiveBack(std::shared_ptr<Mesh> mesh) {
        if (mesh && mesh.use_count() == 1) spareMeshes_.push_back(std::move(mesh));
    }

    /// Makes ready what shattering `node` into `fragments` pieces from the largest of `sources`
    /// takes: fragment nodes, piece storage sized by a trial split, the cut's working storage.
    void Prepare(Node& node, int fragments, int perMesh, const std::vector<Source>& sources);
    /// `node` is shattering: it needs its prepared storage no longer.
    void Forget(const Node& node) {
        std::erase_if(prepared_, [&node](const Prepared& p) { return !p.node || p.node.Get() == &node; });
    }

    // Scratch of a shatter, kept so that it does not allocate.
    std::vector<MeshRenderer*> renderers;
    std::vector<Source> sources;
    std::vector<std::shared_ptr<Mesh>> pieces;
    std::vector<std::shared_ptr<Material>> materials;

private:
    struct Prepared {
        Ref<Node> node;
        int fragments;
    };

    Node* Create() {
        if (!root_) root_ = world_.CreateNode("FragmentPool");
        Node* node = world_.CreateNode("Fragment", root_.Get());
        node->SetActive(false);
        node->SetTag(std::string(Fracture::FragmentTag));
        node->AddComponent<MeshFilter>();
        node->AddComponent<MeshRenderer>();
        node->AddComponent<MeshCollider>();
        node->AddComponent<Rigidbody>();
        nodes_.emplace_back(node);
        return node;
    }
    void Prune() {
        std::erase_if(nodes_, [](const Ref<Node>& n) { return !n || n->IsDestroying(); });
    }

    World& world_;
    Ref<Node> root_;
    std::vector<Ref<Node>> nodes_;
    size_t next_ = 0;
    std::vector<std::shared_ptr<Mesh>> spareMeshes_;
    std::vector<Prepared> prepared_;
};

float BoundsVolume(const Mesh& m) {
    const Vec3 s = m.LocalBounds().Size();
    return s.x * s.y * s.z;
}

/// `source` with the node's scale baked in, into `out`, so pieces can live on unscaled nodes. It has
/// the pieces' submeshes already (the cap's empty), so its storage keeps serving them.
void Bake(const Mesh& source, Vec3 scale, size_t capSubmesh, Mesh& out) {
    out.positions.assign(source.positions.begin(), source.positions.end());
    out.normals.assign(source.normals.begin(), source.normals.end());
    out.uvs.assign(source.uvs.begin(), source.uvs.end());
    out.submeshes.resize(std::max(source.submeshes.size(), capSubmesh + 1));
    for (size_t s = 0; s < out.submeshes.size(); ++s) {
        out.submeshes[s].clear();
        if (s < source.submeshes.size())
            out.submeshes[s].assign(source.submeshes[s].begin(), source.submeshes[s].end());
    }
    out.blendShapes.clear();
    for (Vec3& p : out.positions) p *= scale;
    for (Vec3& n : out.normals) n = Math::Normalized(n / scale);
    // Mirrored scales turn the winding inside out.
    if (scale.x * scale.y * scale.z < 0)
        for (auto& s : out.submeshes)
            for (size_t t = 0; t + 2 < s.size(); t += 3) std::swap(s[t + 1], s[t + 2]);
    out.MarkChanged();
}

/// Splits the largest piece through its centre along `direction()` until there are `count` pieces.
template <class Direction>
void Split(FragmentPool& pool, std::vector<std::shared_ptr<Mesh>>& pieces, int count, size_t capSubmesh,
           Direction direction) {
    // A cut through the centre of a closed convex piece always has two halves; the attempts only
    // guard against degenerate (flat) input.
    for (int attempts = 0; static_cast<int>(pieces.size()) < count && attempts < 4 * count; ++attempts) {
        auto largest = std::max_element(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
            return BoundsVolume(*a) < BoundsVolume(*b);
        });
        std::shared_ptr<Mesh> above = pool.TakeMesh(), below = pool.TakeMesh();
        const MeshCut::Sides sides = MeshCut::Cut(**largest, (*largest)->LocalBounds().center, direction(),
                                                  capSubmesh, *above, *below);
        if (!sides.above || !sides.below) {
            pool.GiveBack(std::move(above));
            pool.GiveBack(std::move(below));
            continue;
        }
        pool.GiveBack(std::exchange(*largest, std::move(above)));
        pieces.push_back(std::move(below));
    }
}

/// The active meshes at or below `node`.
void FindSources(Node& node, FragmentPool& pool) {
    pool.sources.clear();
    pool.renderers.clear();
    node.GetComponentsInChildren(pool.renderers);
    for (MeshRenderer* r : pool.renderers) {
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (const Mesh* mesh = filter ? filter->SharedMesh() : nullptr; mesh && !mesh->positions.empty())
            pool.sources.push_back({r, mesh});
    }
}

/// The renderer's materials, padded to one per submesh, then the cap's.
void PieceMaterials(const Source& s, const ShatterSettings& settings,
                    std::vector<std::shared_ptr<Material>>& out, size_t& capSubmesh) {
    out.clear();
    for (const auto& m : s.renderer->materials) out.push_back(m.Shared());
    std::shared_ptr<Material> cap = settings.capMaterial;
    if (!cap && !out.empty()) cap = out.front();
    capSubmesh = std::max(s.mesh->submeshes.size(), out.size());
    if (!out.empty()) out.resize(capSubmesh, out.back());
    out.push_back(std::move(cap));
}

bool Draws(const MeshRenderer& renderer, const std::vector<std::shared_ptr<Material>>& materials) {
    if (renderer.MaterialCount() != materials.size()) return false;
    for (size_t i = 0; i < materials.size(); ++i)
        if (renderer.materials[i].Get() != materials[i].get()) return false;
    return true;
}

void FragmentPool::Prepare(Node& node, int fragments, int perMesh, const std::vector<Source>& list) {
    Prune();
    Forget(node);
    prepared_.push_back({Ref<Node>(&node), fragments});
    int wanted = ActiveCount();
    for (const Prepared& p : prepared_) wanted += p.fragments;
    wanted = std::min(wanted, Fracture::MaxFragments);
    while (static_cast<int>(nodes_.size()) < wanted) Create();

    // A trial split along fixed directions shows how big pieces get; the storage gets twice that.
    const Source* largest = &list.front();
    for (const Source& s : list)
        if (s.mesh->positions.size() > largest->mesh->positions.size()) largest = &s;
    size_t capSubmesh = 0;
    std::vector<std::shared_ptr<Material>> trialMaterials;
    PieceMaterials(*largest, {}, trialMaterials, capSubmesh);
    MeshCut::ReserveFor(*largest->mesh);
    std::vector<std::shared_ptr<Mesh>> trial{TakeMesh()};
    Bake(*largest->mesh, largest->renderer->node()->LossyScale(), capSubmesh, *trial.front());
    int turn = 0;
    Split(*this, trial, perMesh, capSubmesh, [&turn] {
        // Spread over the sphere (golden angle), like random directions but the same every time.
        const float z = 1.0f - (2.0f * static_cast<float>(turn % 8) + 1.0f) / 8.0f;
        const float angle = 2.39996323f * static_cast<float>(turn++);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vec3(r * std::cos(angle), r * std::sin(angle), z);
    });
    size_t vertices = largest->mesh->positions.size();
    std::vector<size_t> indices(capSubmesh + 1, 0);
    for (const auto& piece : trial) {
        vertices = std::max(vertices, piece->positions.size());
        for (size_t s = 0; s < piece->submeshes.size() && s < indices.size(); ++s)
            indices[s] = std::max(indices[s], piece->submeshes[s].size());
    }
    for (size_t s = 0; s < largest->mesh->submeshes.size(); ++s)
        indices[s] = std::max(indices[s], largest->mesh->submeshes[s].size());
    for (auto& piece : trial) GiveBack(std::move(piece));
    int spares = 2;
    for (const Prepared& p : prepared_) spares += p.fragments;
    while (static_cast<int>(spareMeshes_.size()) < spares) spareMeshes_.push_back(std::make_shared<Mesh>());
    for (const auto& mesh : spareMeshes_) {
        mesh->positions.reserve(2 * vertices + 8);
        mesh->normals.reserve(2 * vertices + 8);
        mesh->uvs.reserve(2 * vertices + 8);
        if (mesh->submeshes.size() < indices.size()) mesh->submeshes.resize(indices.size());
        for (size_t s = 0; s < indices.size(); ++s) mesh->submeshes[s].reserve(2 * indices[s] + 8);
    }
    // The fragments' own copies of what they draw and collide with.
    for (const Ref<Node>& n : nodes_) {
        if (n->ActiveSelf()) continue;
        n->GetComponent<MeshCollider>()->ReservePoints(2 * vertices + 8);
        MeshRenderer* renderer = n->GetComponent<MeshRenderer>();
        if (!Draws(*renderer, trialMaterials)) renderer->SetSharedMaterials(trialMaterials);
    }
}
}  // namespace

int Fracture::Shatter(Node& node, const ShatterSettings& settings) {
    FragmentPool& pool = node.world().System<FragmentPool>();
    pool.Forget(node);
    FindSources(node, pool);
    if (pool.sources.empty()) return 0;

    Bounds all = pool.sources.front().renderer->WorldBounds();
    for (const Source& s : pool.sources) all.Encapsulate(s.renderer->WorldBounds());
    const Rigidbody* body = node.GetComponentInParent<Rigidbody>();
    const Vec3 inherited = body ? body->Velocity() : Vec3(0.0f);
    const float totalMass = body ? body->Mass() : settings.massWithoutBody;
    const int perMesh = std::max(2, settings.fragmentCount);
    const float pieceMass = std::max(0.01f, totalMass / static_cast<float>(perMesh * pool.sources.size()));

    int placed = 0;
    for (const Source& s : pool.sources) {
        Node* rn = s.renderer->node();
        size_t capSubmesh = 0;
        PieceMaterials(s, settings, pool.materials, capSubmesh);

        std::vector<std::shared_ptr<Mesh>>& pieces = pool.pieces;
        pieces.clear();
        pieces.push_back(pool.TakeMesh());
        Bake(*s.mesh, rn->LossyScale(), capSubmesh, *pieces.front());
        Split(pool, pieces, perMesh, capSubmesh, [] { return Random::OnUnitSphere(); });
        const Quat rotation = rn->Rotation();
        for (std::shared_ptr<Mesh>& piece : pieces) {
            const Vec3 centre = piece->LocalBounds().center;
            for (Vec3& p : piece->positions) p -= centre;
            piece->MarkChanged();
            const Vec3 position = rn->Position() + rotation * centre;

            Node* fragment = pool.Take();
            fragment->SetLayer(settings.fragmentLayer);
            fragment->SetPositionAndRotation(position, rotation);
            fragment->GetComponent<MeshCollider>()->CopyPoints(piece->positions);
            auto* filter = fragment->GetComponent<MeshFilter>();
            std::shared_ptr<Mesh> previous = filter->mesh.Shared();
            filter->SetMesh(std::move(piece));
            pool.GiveBack(std::move(previous));
            auto* renderer = fragment->GetComponent<MeshRenderer>();
            if (!Draws(*renderer, pool.materials)) renderer->SetSharedMaterials(pool.materials);
            auto* rb = fragment->GetComponent<Rigidbody>();
            rb->SetMass(pieceMass);
            rb->SetVelocity(inherited + Math::Normalized(position - all.center) * settings.explodeSpeed);
            rb->SetAngularVelocity(Vec3(0.0f));
            fragment->SetActive(true);
            ++placed;
        }
        pieces.clear();
    }
    pool.sources.clear();
    node.SetActive(false);
    return placed;
}

void Fracture::Prepare(Node& node, const ShatterSettings& settings) {
    FragmentPool& pool = node.world().System<FragmentPool>();
    FindSources(node, pool);
    if (pool.sources.empty()) return;
    const int perMesh = std::max(2, settings.fragmentCount);
    pool.Prepare(node, perMesh * static_cast<int>(pool.sources.size()), perMesh, pool.sources);
    pool.sources.clear();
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
