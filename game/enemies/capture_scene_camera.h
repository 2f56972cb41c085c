#pragma once
// Renders the scene from the main camera's viewpoint into a texture of the screen's size, for
// enemy materials that show what is behind them.
#include "engine/core/component.h"
#include "engine/core/object.h"

class Camera;
class RenderTexture;
class Skybox;

class CaptureSceneCamera : public Component {
public:
    void Awake() override;
    void Update() override;
    /// Takes the main camera (and forgets its sky box until the next frame finds it).
    void CacheMainCamera();
    /// The picture `selfCamera` renders into.
    RenderTexture* GetRenderTexture() const;
    void Fields(FieldVisitor& v) override;

    /// Renders into a texture.
    Ref<Camera> selfCamera;
    Ref<Skybox> skybox;
    Ref<Camera> targetCamera;
    Ref<Skybox> targetSkybox;

private:
    void CheckSize();
};
