/*
 * Keeps a second camera in step with the main one, so that its target texture shows the same view.
 * Awake takes the main camera and sizes the texture. Update then looks up whatever reference is
 * missing, checks the size again and copies pose, lens values and sky box material.
 */
#include "game/enemies/capture_scene_camera.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/skybox.h"

void CaptureSceneCamera::Awake() {
    CacheMainCamera();
    CheckSize();
}

void CaptureSceneCamera::CacheMainCamera() {
    targetCamera = Camera::Main();
    // The old sky box belongs to the previous camera; clearing it makes Update search the new one.
    targetSkybox = nullptr;
}

RenderTexture* CaptureSceneCamera::GetRenderTexture() const {
    return selfCamera ? selfCamera->targetTexture.Get() : nullptr;
}

void CaptureSceneCamera::CheckSize() {
    RenderTexture* texture = GetRenderTexture();
    if (!texture) return;
    // The renderer remakes the picture at the next render when its size changed.
    if (texture->width != Display::Width() || texture->height != Display::Height()) {
        texture->width = Display::Width();
        texture->height = Display::Height();
    }
}

void CaptureSceneCamera::Update() {
    // A missing main camera is looked up again every frame until one is found.
    if (!targetCamera) CacheMainCamera();
    CheckSize();
    if (!targetCamera || !selfCamera) return;
    if (!targetSkybox) targetSkybox = targetCamera->GetComponent<Skybox>();
    selfCamera->node()->SetPositionAndRotation(targetCamera->node()->Position(),
                                               targetCamera->node()->Rotation());
    selfCamera->fieldOfView = targetCamera->fieldOfView;
    selfCamera->nearClipPlane = targetCamera->nearClipPlane;
    selfCamera->farClipPlane = targetCamera->farClipPlane;
    if (targetSkybox && skybox) skybox->material = targetSkybox->material;
}

void CaptureSceneCamera::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("selfCamera", selfCamera);
    v("skybox", skybox);
}
