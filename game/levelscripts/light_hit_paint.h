#pragma once
// A wall that things paint where they hit it: a mask texture on the wall's material records, per
// texel, which of three kinds of thrower (or anything else) last struck there.
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

class Texture;

class MultiHitColorOnHit : public Component {
public:
    static constexpr int kMaxResolution = 4096;
    /// How far in front of the hit the ray that finds the texel starts.
    static constexpr float kRayBack = 10;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& v) override;

    AssetRef<Material> objectMaterial;
    AssetRef<Material> mat_R;
    AssetRef<Material> mat_G;
    AssetRef<Material> mat_B;
    AssetRef<Material> mat_N;
    Color mask_R{1, 0, 0, 1};
    Color mask_G{0, 1, 0, 1};
    Color mask_B{0, 0, 1, 1};
    Color mask_N{0, 0, 0, 0};
    int radius = 10;
    int textureResolution = 512;

    /// The mask for a thrower drawn with `material` (null: none).
    Color MaskFor(const Material* material) const;
    /// Paints a disc of `radius` texels round the texture coordinate `uv` ((0, 0) bottom left),
    /// cut off at the texture's edges.
    static void PaintDisc(Texture& texture, Vec2 uv, int radius, Color mask);
    const std::shared_ptr<Texture>& HitTexture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
};
