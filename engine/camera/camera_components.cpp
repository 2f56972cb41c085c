/*
 * Binds camera classes to template names in whatever registry the caller passes.
 */
#include "engine/camera/camera_components.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/follow_zoom.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component_registry.h"

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<CameraBrain>("CameraBrain");
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<FollowZoom>("FollowZoom");
    // The lambda picks the overload without arguments, so a scene event needs no payload.
    registry.Register<ImpulseSource>("ImpulseSource").Operation("GenerateImpulse", [](ImpulseSource& s) {
        s.GenerateImpulse();
    });
}
