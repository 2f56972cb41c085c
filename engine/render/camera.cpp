/*
 * Computes a camera's view and projection matrices and converts points between world, viewport and
 * screen with them. World points pass through the view matrix, the projection and the divide by w;
 * rays come back through the inverse of the combined matrix. No matrix is cached, so changed
 * fields count from the next call. An enabled camera is registered with its world's RenderScene,
 * which Main asks for the main camera.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_texture.h"

Camera* Camera::Main() {
    World* world = World::Current();
    return world ? RenderScene::Of(*world).MainCamera() : nullptr;
}

void Camera::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("fieldOfView", fieldOfView, {.min = 0, .max = 180, .minExclusive = true, .maxExclusive = true});
    v("nearClipPlane", nearClipPlane, FieldRange::Above(0));
    v("farClipPlane", farClipPlane);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("cullingMask", cullingMask);
    v("targetTexture", targetTexture);
}

void Camera::OnEnable() {
    RenderScene::Of(world()).Add(this);
}
void Camera::OnDisable() {
    RenderScene::Of(world()).Remove(this);
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->width : Display::Width();
}
int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->height : Display::Height();
}
float Camera::Aspect() const {
    // Both sizes are raised to at least 1, so an empty target cannot cause a division by zero.
    return float(std::max(1, PixelWidth())) / float(std::max(1, PixelHeight()));
}

Mat4 Camera::WorldToCameraMatrix() const {
    // Pose without scale: a scaled parent must not squash the view.
    const Mat4 pose = Math::TRS(node()->Position(), node()->Rotation(), Vec3(1.0f));
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
    // Keeps 0 < near < far whatever the fields hold, because the projection divides by far - near.
    const float nearZ = std::max(1e-4f, nearClipPlane), farZ = std::max(nearZ + 1e-3f, farClipPlane);
    if (orthographic) {
        // A size of 5 at aspect 2 shows 10 units of height and 20 of width.
        const float h = orthographicSize, w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
    }
    return glm::perspectiveLH_NO(Math::Clamp(fieldOfView, 0.01f, 179.0f) * Math::Deg2Rad, Aspect(), nearZ,
                                 farZ);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 view = WorldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix() * view;
    // In perspective w equals the view depth: close to zero in the camera's own plane and negative
    // behind it, where x and y come out mirrored. The returned z is negative there, which lets
    // callers tell.
    const float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    const Mat4 inv = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    // Maps 0...1 to the clip range -1...1, so 0.75 becomes 0.5.
    const Vec2 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1);
    Vec4 nearP = inv * Vec4(ndc, -1, 1), farP = inv * Vec4(ndc, 1, 1);
    const Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    return {a, Math::Normalized(b - a)};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return ViewportPointToRay({screen.x / std::max(1, PixelWidth()), screen.y / std::max(1, PixelHeight())});
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    // The ray starts on the near plane; z is measured along forward, not along the ray.
    const Ray ray = ScreenPointToRay({screen.x, screen.y});
    const float along = std::max(glm::dot(ray.direction, node()->Forward()), 1e-6f);
    const float nearZ = glm::dot(ray.origin - node()->Position(), node()->Forward());
    // With z 10, nearZ 0.3 and along 0.5 the step is 9.7 / 0.5 = 19.4 units along the ray.
    return ray.origin + ray.direction * ((screen.z - nearZ) / along);
}
