#pragma once
// A camera's own sky: a camera with clear flags Skybox draws this material ("Sky" shader) when its
// node has one, else RenderSettings::skybox, else its background colour.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

class Skybox final : public Component {
public:
    AssetRef<Material> material;

    void Fields(FieldVisitor& v) override;
};
