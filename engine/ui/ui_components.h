#pragma once
// Registration of the UI for templates and resources; both are explicit (see the registry).
class ComponentRegistry;

/// Canvas, RectTransform, CanvasGroup, Graphic, Image, Text, Shadow, Selectable, Button, Toggle,
/// EventSystem, StandaloneInputModule and GraphicRaycaster, with their fields and operations.
void RegisterUiComponents(ComponentRegistry& registry);
/// Font from ".ttf" files and Sprite from ".png" pictures (through the Texture loader).
void RegisterUiAssetLoaders();
