/*
 * Connects the UI classes to the names that templates use and to the file types that resources
 * load. Each component is registered under a string, some with a base name and an operation that
 * can be called by name. The two loaders turn a path into a font or a sprite, or log an error and
 * return null.
 */
#include "engine/ui/ui_components.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/sprite.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace {
std::shared_ptr<Asset> LoadFont(const std::string& file, const std::string& path) {
    // Binary mode matters: text mode would translate line endings on Windows and damage the font
    // data.
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto font = Font::FromTtf(std::move(bytes), &error);
    if (!font) {
        Log::Error("{}: {}", file, error);
        return nullptr;
    }
    // The fallback font gets no fallback of its own; otherwise loading it would ask for the same
    // path again while it is still being loaded.
    if (path != Font::FallbackPath) font->SetFallback(Resources::Load<Font>(Font::FallbackPath));
    return font;
}

std::shared_ptr<Asset> LoadSprite(const std::string& file, const std::string& path) {
    // The same path is requested as a Texture, so the sprite wraps that asset instead of decoding
    // the picture itself.
    auto texture = Resources::Load<Texture>(path);
    if (!texture) {
        Log::Error("{}: the picture of sprite \"{}\" did not load as a texture", file, path);
        return nullptr;
    }
    return Sprite::Create(std::move(texture));
}
}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    // Plain fields such as alpha need a small function to act as an operation; Press and SetIsOn
    // are methods and are passed directly.
    registry.Register<CanvasGroup>("CanvasGroup").Operation("SetAlpha", [](CanvasGroup& g, float alpha) {
        g.alpha = alpha;
    });
    registry.Register<Graphic>("Graphic");
    registry.Register<Image>("Image").Base("Graphic").Operation(
        "SetFillAmount", [](Image& image, float amount) { image.fillAmount = amount; });
    registry.Register<Text>("Text").Base("Graphic").Operation(
        "SetText", [](Text& text, const std::string& s) { text.text = s; });
    registry.Register<Shadow>("Shadow");
    registry.Register<Selectable>("Selectable").Operation("SetInteractable", [](Selectable& s, bool on) {
        s.interactable = on;
    });
    registry.Register<Button>("Button").Base("Selectable").Operation("Press", &Button::Press);
    // Going through SetIsOn means the operation runs onValueChanged when the value changes, as a
    // click does.
    registry.Register<Toggle>("Toggle").Base("Selectable").Operation("SetIsOn", &Toggle::SetIsOn);
    registry.Register<EventSystem>("EventSystem");
    registry.Register<StandaloneInputModule>("StandaloneInputModule");
    registry.Register<GraphicRaycaster>("GraphicRaycaster");
}

void RegisterUiAssetLoaders() {
    Resources::RegisterLoader<Font>({".ttf"}, LoadFont);
    Resources::RegisterLoader<Sprite>({".png"}, LoadSprite);
}
