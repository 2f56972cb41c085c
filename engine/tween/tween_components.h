#pragma once
// Template registration of the tween library. Tweens are started from code, so the library has no
// components of its own; templates configure tweens through the fields of game components, whose
// ease, loop and update types (EnumNames) and curves (AnimationCurve) serialise by name.
class ComponentRegistry;

void RegisterTweenComponents(ComponentRegistry& registry);
