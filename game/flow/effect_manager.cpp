/*
 * Hands out effect instances by name and reuses those that have been switched off. Init must run
 * before any lookup, because it creates one pool per prefab, matched by index. SetWorld takes an
 * idle instance or has GetInstance create one; Reserve creates idle ones ahead of time.
 */
#include "game/flow/effect_manager.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"

namespace {
// The name is the part after the last slash: "a/b/Spark" gives "Spark", and a path without a slash
// is used whole.
std::string_view EffectName(const AssetRef<Template>& prefab) {
    std::string_view path = prefab.Path();
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

void EffectManager::Init() {
    pools.assign(prefabs.size(), {});
}

int EffectManager::PoolIndex(std::string_view name) const {
    for (size_t i = 0; i < prefabs.size() && i < pools.size(); ++i)
        if (EffectName(prefabs[i]) == name) return static_cast<int>(i);
    return -1;
}

std::vector<Ref<Node>>* EffectManager::GetPool(std::string_view name) {
    int i = PoolIndex(name);
    return i < 0 ? nullptr : &pools[static_cast<size_t>(i)];
}

Node* EffectManager::GetInstance(std::string_view name) {
    int i = PoolIndex(name);
    if (i < 0 || !prefabs[static_cast<size_t>(i)]) return nullptr;
    Node* instance = prefabs[static_cast<size_t>(i)]->Instantiate(world(), node());
    if (!instance) return nullptr;
    instance->SetName(std::string(name));
    pools[static_cast<size_t>(i)].push_back(instance);
    return instance;
}

// Adds count new instances whatever the pool already holds, and does nothing for an unknown name.
void EffectManager::Reserve(std::string_view name, int count) {
    if (!GetPool(name)) return;
    for (int i = 0; i < count; ++i)
        if (Node* instance = GetInstance(name)) instance->SetActive(false);
}

Node* EffectManager::SetWorld(std::string_view name, Vec3 pos) {
    std::vector<Ref<Node>>* pool = GetPool(name);
    if (!pool) return nullptr;
    Node* instance = nullptr;
    for (auto it = pool->rbegin(); it != pool->rend(); ++it) {
        // Inactive means free, so an effect has to be switched off before it can be reused. Empty
        // references are passed over.
        if (*it && !(*it)->ActiveSelf()) {
            instance = *it;
            break;
        }
    }
    if (!instance) instance = GetInstance(name);
    if (!instance) return nullptr;
    instance->SetPosition(pos);
    instance->SetActive(true);
    return instance;
}

void EffectManager::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("prefabs", prefabs);
}
