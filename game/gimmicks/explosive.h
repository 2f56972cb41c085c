#pragma once
// A prop that turns into a blast once: when a blast reaches it, or when a script or a scene event
// sets it off. The blast node waits inactive under the prop and moves into the level to survive it.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

class Renderer;
class Rigidbody;

class Explosive : public Component {
public:
    void Explosion();
    void Fields(FieldVisitor& v) override;

    /// Holds an inactive Explosion.
    Ref<Node> explosion;
    Ref<Renderer> renderer;
    /// Shown on `renderer` after going off.
    AssetRef<Material> explovedMat;
    /// Freed of its constraints after going off.
    Ref<Rigidbody> rb;
    /// Remove the prop instead of leaving its burnt shell.
    bool destroyObject = false;

private:
    bool exploded_ = false;
};
