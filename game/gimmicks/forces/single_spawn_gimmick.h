#pragma once
// Keeps one spawned object near itself: when the last spawn is gone or has moved farther than
// `deactivateRange`, a new one appears (the old one is left where it is).
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

class SingleSpawnGimmick : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& v) override;

    AssetRef<Template> spawnPrefab;
    float deactivateRange = 1;
    Ref<Node> spawned;
};
