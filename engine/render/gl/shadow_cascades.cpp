/*
 * Computes the atlas layout and light matrices by plain arithmetic, without GL calls. The camera's
 * depth range is cut into consecutive slices; the corners of a slice give a sphere, the sphere a
 * snapped orthographic box, and the box a tile. The caster bounds affect just the depth of that
 * box, not its width.
 */
#include "engine/render/gl/shadow_cascades.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/node.h"
#include "engine/render/camera.h"

namespace {
/// Slice ends as fractions of the shadow distance (the usual pipeline defaults).
const float* SplitFractions(int count) {
    static const float one[] = {1.0f};
    static const float two[] = {0.25f, 1.0f};
    static const float four[] = {0.067f, 0.2f, 0.467f, 1.0f};
    // The last fraction is 1, so the final slice reaches the full distance.
    return count == 4 ? four : count == 2 ? two : one;
}
}  // namespace

ShadowLayout FitShadowCascades(const Camera& camera, Vec3 lightDir, int cascadeCount, float distance,
                               int resolution, const Bounds& casters) {
    ShadowLayout layout;
    // Unsupported counts such as 3 fall back to a single cascade.
    layout.count = cascadeCount == 2 || cascadeCount == 4 ? cascadeCount : 1;
    // For resolution 2048: one cascade is a 2048 tile, two are 1024 tiles in a 2048 x 1024 atlas,
    // four are 1024 tiles in 2048 x 2048.
    layout.tileSize = layout.count == 1 ? resolution : resolution / 2;
    layout.atlasWidth = layout.count == 1 ? resolution : layout.tileSize * 2;
    layout.atlasHeight = layout.count == 4 ? layout.tileSize * 2 : layout.tileSize;

    const Vec3 dir = Math::Normalized(lightDir);
    // A light pointing almost straight up or down would be parallel to the Y axis, and the look-at
    // matrix would degenerate.
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Light rotation only: snapping happens in this space.
    const Mat4 lightRotation = glm::lookAtLH(Vec3(0.0f), dir, up);
    const Mat4 lightRotationInv = glm::inverse(lightRotation);

    const Node& cam = *camera.node();
    const Vec3 camPos = cam.Position(), fwd = cam.Forward(), right = cam.Right(), camUp = cam.Up();
    const float tanHalf = std::tan(Math::Clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
    const float aspect = camera.Aspect();
    const float nearZ = std::max(camera.nearClipPlane, 1e-3f);
    const float far = std::min(distance, camera.farClipPlane);
    const float* splits = SplitFractions(layout.count);

    float sliceNear = nearZ;
    for (int c = 0; c < layout.count; ++c) {
        ShadowCascade& cascade = layout.cascades[c];
        // Keeps slices at least 0.01 thick. With near 1, far 10 and four cascades, the first split
        // of 0.67 lies before the near plane, so the slice ends at 1.01 and the next at 2.
        const float sliceFar = std::max(sliceNear + 0.01f, far * splits[c]);
        Vec3 corners[8];
        // The index bits pick the corner: 5 is far, right (bit 0 set) and bottom (bit 1 clear).
        for (int i = 0; i < 8; ++i) {
            const float z = i < 4 ? sliceNear : sliceFar;
            const float h = camera.orthographic ? camera.orthographicSize : z * tanHalf;
            const float w = h * aspect;
            corners[i] = camPos + fwd * z + right * ((i & 1) ? w : -w) + camUp * ((i & 2) ? h : -h);
        }
        Vec3 center(0.0f);
        for (const Vec3& p : corners) center += p / 8.0f;
        float radius = 0;
        for (const Vec3& p : corners) radius = std::max(radius, Math::Distance(p, center));
        // Round the radius so tiny numeric changes do not change the texel size.
        radius = std::ceil(radius * 16.0f) / 16.0f;

        // The box is two radii wide: radius 8 on a 1024 tile gives 0.015625 units per texel.
        const float texel = 2 * radius / float(std::max(1, layout.tileSize));
        Vec3 lc = Vec3(lightRotation * Vec4(center, 1.0f));
        // Only x and y are snapped, as moving along the light does not shift the texel grid.
        lc.x = std::floor(lc.x / texel) * texel;
        lc.y = std::floor(lc.y / texel) * texel;
        center = Vec3(lightRotationInv * Vec4(lc, 1.0f));

        // Back the light up far enough to see every caster in front of the slice.
        const float casterReach = glm::dot(casters.center - center, -dir) + glm::length(casters.extents);
        // The reach is measured towards the light. Casters centred 30 units that way with extents
        // of length 5 give 35; with radius 10 the depth range becomes 45.
        const float back = std::max(radius, casterReach);
        const Vec3 eye = center - dir * back;
        const Mat4 view = glm::lookAtLH(eye, center, up);
        const float depthRange = back + radius;
        const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depthRange);

        cascade.viewProj = proj * view;
        cascade.farDistance = sliceFar;
        cascade.texelSize = texel;
        cascade.depthRange = depthRange;
        cascade.tileX = (c % 2) * layout.tileSize;
        cascade.tileY = (c / 2) * layout.tileSize;

        // Clip -1...1 to 0...1, then onto the tile.
        const float sx = float(layout.tileSize) / layout.atlasWidth,
                    sy = float(layout.tileSize) / layout.atlasHeight;
        // For tile 1 of four, x becomes 0.25x + 0.75, so -1...1 maps to 0.5...1, the right half of
        // the atlas.
        Mat4 toTile(1.0f);
        toTile[0][0] = 0.5f * sx;
        toTile[1][1] = 0.5f * sy;
        toTile[2][2] = 0.5f;
        toTile[3] = Vec4(0.5f * sx + float(cascade.tileX) / layout.atlasWidth,
                         0.5f * sy + float(cascade.tileY) / layout.atlasHeight, 0.5f, 1.0f);
        cascade.atlasMatrix = toTile * cascade.viewProj;
        sliceNear = sliceFar;
    }
    return layout;
}
