#pragma once
// Where the main light's shadow map looks: the camera's view up to the shadow distance is split
// into 1, 2 or 4 slices, each covered by an orthographic light view on its own tile of one
// shadow atlas. Each slice is fitted by a sphere (steady size while the camera turns) and
// snapped to whole texels, so shadow edges do not crawl as the camera moves.
#include "engine/math/math.h"

class Camera;

struct ShadowCascade {
    /// World to light clip space.
    Mat4 viewProj{1.0f};
    /// World to atlas texture coordinates and depth (0...1).
    Mat4 atlasMatrix{1.0f};
    /// Distance along the camera's forward axis where this slice ends.
    float farDistance = 0;
    /// World size of one shadow-map texel.
    float texelSize = 0;
    /// Light depth range in world units (to turn world biases into depth biases).
    float depthRange = 1;
    /// Tile in the atlas, in texels.
    int tileX = 0, tileY = 0;
};

struct ShadowLayout {
    int count = 0;
    int tileSize = 0;
    int atlasWidth = 0, atlasHeight = 0;
    ShadowCascade cascades[4];
};

/// Fits `cascadeCount` (1, 2 or 4) slices of `camera`'s view up to `distance` for a light
/// travelling along `lightDir`; `resolution` is the atlas side. `casters` bounds every shadow
/// caster, so casters behind the view still land in the map.
ShadowLayout FitShadowCascades(const Camera& camera, Vec3 lightDir, int cascadeCount, float distance,
                               int resolution, const Bounds& casters);
