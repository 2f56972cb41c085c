/*
 * Keeps the light listed in its world's RenderScene between OnEnable and OnDisable.
 */
#include "engine/render/light.h"

#include "engine/core/node.h"
#include "engine/render/render_scene.h"

// Read from the node on each call, so it follows the node's rotation.
Vec3 Light::Direction() const {
    return node()->Forward();
}

void Light::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("color", color);
    v("intensity", intensity);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
    v("shadowBias", shadowBias);
    v("shadowNormalBias", shadowNormalBias);
}

void Light::OnEnable() {
    RenderScene::Of(world()).Add(this);
}
void Light::OnDisable() {
    RenderScene::Of(world()).Remove(this);
}
