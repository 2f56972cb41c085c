#pragma once
// The game's pool of named short-lived effects. Instances switch themselves off when done and are
// reused; a name is the last segment of its template's resource path.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

class Node;

class EffectManager : public Component {
public:
    /// One empty pool per template; called once by Main before anything else.
    void Init();
    /// Pre-creates `count` switched-off instances; an unknown name does nothing.
    void Reserve(std::string_view name, int count);
    /// Switches on a free instance (or a new one) at `pos`; null for an unknown name.
    Node* SetWorld(std::string_view name, Vec3 pos);

    void Fields(FieldVisitor& v) override;

    std::vector<AssetRef<Template>> prefabs;

private:
    int PoolIndex(std::string_view name) const;
    std::vector<Ref<Node>>* GetPool(std::string_view name);
    Node* GetInstance(std::string_view name);

    /// Parallel to prefabs.
    std::vector<std::vector<Ref<Node>>> pools;
};
