/*
 * Turns collisions into coloured discs on a texture that the wall's material shows. Awake gives
 * the collider texture coordinates, and Start creates the texture and shares it with the material.
 * Each collision then casts a ray at the wall to find the texture coordinate, picks a mask colour
 * from the material of whatever struck, and paints. Without the texture from Start, collisions are
 * ignored.
 */
#include "game/levelscripts/light_hit_paint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/enemies/enemy.h"

namespace {
uint8_t Byte(float channel) {
    // Clamping comes before scaling so the result fits a byte: 0.5 gives 127.5 and rounds to 128,
    // and 1.2 gives 255 instead of wrapping.
    return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

/// The material the thing that hit is drawn with: its own renderer's, or for a part of an enemy's
/// ragdoll its body's.
const Material* MaterialOf(const Node* node) {
    if (!node) return nullptr;
    if (const Renderer* r = node->GetComponent<Renderer>()) return r->DrawnMaterial(0);
    if (const Enemy* enemy = node->GetComponentInParent<Enemy>(); enemy && enemy->mesh)
        return enemy->mesh->DrawnMaterial(0);
    return nullptr;
}

bool IsInstanceOf(const Material* material, const AssetRef<Material>& of) {
    if (!material || !of) return false;
    // Names are compared, not pointers, because a renderer may draw with its own copy of the
    // asset: both "Red" and "Red (Instance)" match an asset named "Red".
    return material->name == of->name || material->name == of->name + " (Instance)";
}
}  // namespace

void MultiHitColorOnHit::Awake() {
    // The wall's collider takes its drawn mesh's surface, so rays can tell where on the texture
    // they land.
    auto* collider = node()->GetComponent<MeshCollider>();
    const auto* filter = node()->GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!collider || collider->HasSurface() || !mesh) return;
    std::vector<uint32_t> triangles;
    // The submeshes index the same vertex arrays, so their triangle lists can be joined without
    // shifting an index.
    for (const auto& submesh : mesh->submeshes)
        triangles.insert(triangles.end(), submesh.begin(), submesh.end());
    collider->SetMesh(mesh->positions, std::move(triangles), mesh->uvs);
}

void MultiHitColorOnHit::Start() {
    // A size out of range leaves texture_ null, which turns painting off. The upper limit also
    // bounds memory: 4096 x 4096 texels of 4 bytes take 64 MiB.
    if (textureResolution < 1 || textureResolution > kMaxResolution) {
        Log::Error("MultiHitColorOnHit on \"{}\": textureResolution {} is not in 1-{}", node()->Name(),
                   textureResolution, kMaxResolution);
        return;
    }
    texture_ = std::make_shared<Texture>();
    texture_->width = texture_->height = textureResolution;
    texture_->pixels.assign(size_t(textureResolution) * size_t(textureResolution) * 4, 0);
    // Every fourth byte is alpha, so the texture starts as opaque black.
    for (size_t i = 3; i < texture_->pixels.size(); i += 4) texture_->pixels[i] = 255;
    if (!objectMaterial) return;
    // The material shares this texture object, so later discs need no new SetTexture call.
    objectMaterial->SetTexture("_HitTexture", texture_);
    const std::pair<const char*, const AssetRef<Material>*> colours[] = {
        {"_R_COLOR", &mat_R}, {"_G_COLOR", &mat_G}, {"_B_COLOR", &mat_B}, {"_N_COLOR", &mat_N}};
    for (const auto& [property, source] : colours)
        if (*source) objectMaterial->SetColor(property, (*source)->color());
}

Color MultiHitColorOnHit::MaskFor(const Material* material) const {
    if (IsInstanceOf(material, mat_R)) return mask_R;
    if (IsInstanceOf(material, mat_G)) return mask_G;
    if (IsInstanceOf(material, mat_B)) return mask_B;
    // Whatever matches none of the three gets this mask, including a null material; mat_N itself
    // is never compared.
    return mask_N;
}

void MultiHitColorOnHit::PaintDisc(Texture& texture, Vec2 uv, int radius, Color mask) {
    const int w = texture.width, h = texture.height;
    const int cx = int(uv.x * float(w)), cy = int(uv.y * float(h));
    const uint8_t rgba[4] = {Byte(mask.r), Byte(mask.g), Byte(mask.b), Byte(mask.a)};
    // The square round the centre is clipped to the texture before any write. With width 512 and
    // radius 10, a centre at x = 3 covers 0 to 13, and uv.x = 1 gives centre 512, which covers 502
    // to 511.
    for (int y = std::max(0, cy - radius); y <= std::min(h - 1, cy + radius); ++y)
        for (int x = std::max(0, cx - radius); x <= std::min(w - 1, cx + radius); ++x) {
            // Squared lengths avoid a root: at radius 10 the offset (6, 8) gives 100 and is
            // painted, (7, 8) gives 113 and is not.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            // Rows are stored top first; texture coordinates count from the bottom.
            std::copy_n(rgba, 4, &texture.pixels[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4]);
        }
    // Raised once per disc, after its last texel is written.
    ++texture.revision;
}

void MultiHitColorOnHit::OnCollisionEnter(const Collision& collision) {
    auto* wall = node()->GetComponent<MeshCollider>();
    if (!texture_ || !wall || collision.contacts.empty()) return;
    const Vec3 point = collision.contacts.front().point + Vec3(0, 0, 2);
    const Vec3 forward = node()->Forward();
    RaycastHit hit;
    // The ray starts 10 units behind the point and runs 20, so it finds a surface up to 10 units
    // to either side. It tests this collider alone, so the body that struck cannot block it.
    if (!wall->Raycast(Ray{point - forward * kRayBack, forward}, hit, 2 * kRayBack)) return;
    const Vec2 uv = hit.textureCoord;
    Log::Info("uv : ({}, {})", uv.x, uv.y);
    // A coordinate of exactly (0, 0) paints nothing.
    if (uv == Vec2(0.0f)) return;
    PaintDisc(*texture_, uv, radius, MaskFor(MaterialOf(collision.node.Get())));
    Log::Info("tex");
}

void MultiHitColorOnHit::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("objectMaterial", objectMaterial);
    v("mat_R", mat_R);
    v("mat_G", mat_G);
    v("mat_B", mat_B);
    v("mat_N", mat_N);
    v("mask_R", mask_R);
    v("mask_G", mask_G);
    v("mask_B", mask_B);
    v("mask_N", mask_N);
    v("radius", radius);
    v("textureResolution", textureResolution);
}
