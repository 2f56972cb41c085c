#pragma once
// Template registration of the camera rig: "CameraBrain", "VirtualCamera" and "ImpulseSource"
// (whose scene-event operation "GenerateImpulse" fires an impulse at the source).
class ComponentRegistry;

void RegisterCameraComponents(ComponentRegistry& registry);
