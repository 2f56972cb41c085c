#pragma once
// Template registration of the camera rig: "CameraBrain", "VirtualCamera", "FollowZoom" and
// "ImpulseSource" (whose scene-event operation "GenerateImpulse" fires an impulse at the source).
class ComponentRegistry;

void RegisterCameraComponents(ComponentRegistry& registry);
