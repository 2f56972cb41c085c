/*
 * Keeps a tree of owned nodes consistent while nodes are reparented, switched on and off, and
 * moved. The local position, rotation and scale are what is stored; the world matrix and world
 * rotation are derived from them on demand. Setters only mark the subtree dirty, and the next
 * reader recomputes through the parents. A root is owned by the world's root list instead of a
 * parent's child list, so the hierarchy code picks one of the two. Components hear of layer and
 * parent changes directly, while activation, addition and removal go through the World.
 */
#include "engine/core/node.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Node::SetLayer: layer {} of \"{}\" is outside 0-31", layer, name_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    // Indexing with a fresh size each turn keeps the loop valid if a callback adds a component and
    // the vector reallocates.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to switch it off, so it counts as having an active one.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // A child's state depends only on this result and its own flag, so an unchanged result prunes
    // the whole subtree. A node switched off itself stays off when its parent turns on, and its
    // descendants are not visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents switch before children on activation; children first on deactivation.
    if (now) world_->OnActivationChanged(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
    if (!now) world_->OnActivationChanged(this);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Moving under a descendant would cut the subtree off from the roots and make the upward walks
    // over parent_ endless.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("Node::SetParent: \"{}\" cannot become a child of its own descendant", name_);
        return;
    }
    if (parent && &parent->world() != world_) {
        Log::Error("Node::SetParent: \"{}\" and its new parent live in different worlds", name_);
        return;
    }
    // The world pose must be read before relinking, because these getters go through the old
    // parent.
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();

    std::unique_ptr<Node> self;
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves to a local first, so the erase drops an empty pointer and not this
            // node.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    FLING_ASSERT(self, "node missing from its parent's children");
    parent_ = parent;
    auto& to = parent ? parent->children_ : world_->roots_;
    to.push_back(std::move(self));

    if (worldPositionStays) {
        // The local values are solved against the new parent so that the world pose comes out
        // unchanged. With a parent turned 90 degrees and a node turned 120 about the same axis,
        // the local rotation becomes 30.
        Quat parentRot = parent ? parent->Rotation() : Math::Identity();
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        localRotation_ = glm::normalize(glm::inverse(parentRot) * rot);
        localPosition_ = parent ? parent->InverseTransformPoint(pos) : pos;
        // A world scale of 6 under a parent scale of 2 gives 3; under a parent scale of about 0
        // the division is skipped and 6 is kept.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                       safeDiv(scale.z, parentScale.z)};
    }
    MarkScaleChanged();
    MarkTransformDirty();
    NotifyParentChanged();
    // Activation comes last, so whatever it triggers sees the new parent, list position and
    // transform.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

// Descendants are told too, since their chain of ancestors has changed as well.
void Node::NotifyParentChanged() {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnParentChanged();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyParentChanged();
}

int Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position, because the node is taken out before it is inserted. In A, B,
// C, D, moving A to 2 leaves B, C, D and then gives B, C, A, D. Clamping to size - 1 keeps the
// insertion within the shortened list.
void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    int from = SiblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

// Consumes one path part per turn. Empty parts and "." are skipped, ".." climbs, and climbing
// above a root gives null. Among siblings of the same name only the first is followed, with no
// return to the others if the rest of the path fails there.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            node = node->parent_;
            if (!node) return nullptr;
            continue;
        }
        const Node* next = nullptr;
        for (auto& child : node->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Node*>(node);
}

Node* Node::FindDeep(std::string_view name) {
    if (name_ == name) return this;
    for (auto& child : children_)
        if (Node* n = child->FindDeep(name)) return n;
    return nullptr;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// The walk starts at the node itself, so a node counts as its own child; a null ancestor gives
// false.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Built from the leaf upwards by prepending: for A/B/C, asking C for its path from A gives "C",
// then "B/C".
std::string Node::PathFrom(const Node* ancestor) const {
    std::string path;
    for (const Node* n = this; n && n != ancestor; n = n->parent_)
        path = path.empty() ? n->name_ : n->name_ + "/" + path;
    return path;
}

// Transform ---------------------------------------------------------------------------------------

void Node::MarkTransformDirty() {
    // A dirty, changed node has a dirty, changed subtree already: reading any descendant's pose
    // cleans this node, and hasChanged is only cleared by a reader of the pose.
    if (worldDirty_ && hasChanged_) return;
    hasChanged_ = true;
    if (changeFlag_) *changeFlag_ |= kPoseChanged;
    worldDirty_ = true;
    for (auto& child : children_) child->MarkTransformDirty();
}

// LossyScale multiplies the scales of all ancestors, so a change here concerns each descendant's
// reader.
void Node::MarkScaleChanged() {
    // Unlike the pose, no early way out: a changed node may still have an unflagged descendant.
    if (changeFlag_) *changeFlag_ |= kScaleChanged;
    for (auto& child : children_) child->MarkScaleChanged();
}

void Node::UpdateWorldCache() const {
    if (!worldDirty_) return;
    Mat4 local = Math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent refreshes its own cache first, so the recursion climbs only as far as the
        // nearest clean ancestor. A child at local x 1 under an unrotated parent at x 10 with
        // scale 2 lands at world x 12.
        localToWorld_ = parent_->LocalToWorld() * local;
        // Composed from rotations alone, so scale in the matrix does not distort it; normalizing
        // stops rounding errors from piling up down the chain.
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void Node::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkTransformDirty();
}
void Node::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    MarkTransformDirty();
}
void Node::SetLocalScale(Vec3 s) {
    localScale_ = s;
    // Both marks are needed: MarkTransformDirty may return early on a node already dirty, and it
    // never raises the scale bit.
    MarkScaleChanged();
    MarkTransformDirty();
}
void Node::SetLocalPose(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkTransformDirty();
}

const Mat4& Node::LocalToWorld() const {
    UpdateWorldCache();
    return localToWorld_;
}
// The inverse is not cached; each call computes it again.
Mat4 Node::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Node::Position() const {
    return Vec3(LocalToWorld()[3]);
}

void Node::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkTransformDirty();
}

Quat Node::Rotation() const {
    UpdateWorldCache();
    return worldRotation_;
}

void Node::SetRotation(Quat q) {
    // Solves parent * local = q for the local rotation.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    MarkTransformDirty();
}

// Sets both values before one dirty mark, sparing a second walk over the subtree.
void Node::SetPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    MarkTransformDirty();
}

Vec3 Node::LossyScale() const {
    Vec3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_) s *= n->localScale_;
    return s;
}

// With w = 1 the matrix's translation applies; the vector versions below pass w = 0 to leave it
// out.
Vec3 Node::TransformPoint(Vec3 p) const {
    return Vec3(LocalToWorld() * Vec4(p, 1.0f));
}
Vec3 Node::InverseTransformPoint(Vec3 p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1.0f));
}
Vec3 Node::TransformVector(Vec3 v) const {
    return Vec3(LocalToWorld() * Vec4(v, 0.0f));
}
Vec3 Node::InverseTransformVector(Vec3 v) const {
    return Vec3(WorldToLocal() * Vec4(v, 0.0f));
}

void Node::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - Position();
    // Closer than about 1e-6 there is no usable direction, so the rotation is left as it was.
    if (Math::SqrLength(d) < 1e-12f) return;
    SetRotation(Math::LookRotation(d, up));
}

void Node::Translate(Vec3 delta, bool worldSpace) {
    // A local delta is rotated but not scaled: moving by 1 covers one world unit even on a scaled
    // node.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Node::Rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat r = Math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the node's own.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Node::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Math::AngleAxis(degrees, axis);
    // Rotates the offset from the point and adds it back: from x 2, half a turn about a vertical
    // axis through x 1 turns the offset 1 into -1 and ends at x 0.
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

// Components --------------------------------------------------------------------------------------

Component* Node::AddComponent(std::unique_ptr<Component> component, uint32_t callbacks) {
    Component* c = component.get();
    c->node_ = this;
    c->callbacks_ = callbacks;
    components_.push_back(std::move(component));
    // MayHold rules out lookups by this mask, so it must cover the new component before the world
    // hears of it.
    componentCallbacks_ |= callbacks;
    world_->OnComponentAdded(c);
    return c;
}

void Node::RemoveComponent(Component* component) {
    world_->Destroy(component);
}
