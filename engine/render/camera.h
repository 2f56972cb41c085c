#pragma once
// A camera: perspective (vertical field of view in degrees) or orthographic, drawing the layers
// of its culling mask over a sky, a clear colour or what is already there. The main camera is the
// first enabled one tagged "MainCamera". Screen points are pixels of Display::Width x Height (or
// of the target texture) with the origin bottom-left and y up, like the UI's pointer event data;
// viewport points are the same in 0...1.
#include <cstdint>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/math/math.h"
#include "engine/render/render_texture.h"

/// What a camera draws before the scene: the sky, its background colour, nothing but a fresh
/// depth buffer (over the cameras before it), or nothing at all.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera final : public Component {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    /// Half the view's height in world units when orthographic.
    float orthographicSize = 5;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Cameras draw in increasing depth; render-texture cameras before the screen.
    float depth = 0;
    /// Bit set of the layers drawn.
    int32_t cullingMask = -1;
    /// Null: the screen.
    AssetRef<RenderTexture> targetTexture;

    /// The main camera of the current world (World::Current()), or null.
    static Camera* Main();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Size of what it draws into: the target texture, else the screen.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    /// World to camera space: the camera at the origin looking along +Z, +Y up (left-handed).
    Mat4 WorldToCameraMatrix() const;
    /// Camera space to clip space (OpenGL depth range -1...1, +Z into the screen).
    Mat4 ProjectionMatrix() const;

    /// x, y: screen pixels; z: distance in front of the camera along its forward axis.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// The point at screen (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
};
