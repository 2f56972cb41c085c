/*
 * Builds a window from JSON text, taps its button and checks that the calls listed under onClick
 * take effect. It covers the path from parsing, through instantiating under the scene's canvas, to
 * event dispatch.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "ui_test_scene.h"

namespace {
class UiTemplates : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        // The JSON refers to components by type name, so the names are registered before any
        // template is parsed.
        RegisterUiComponents(ComponentRegistry::Get());
    }
};
}  // namespace

TEST_F(UiTemplates, AButtonWiredInATemplateClicks) {
    // Targets are resolved from the window, not from Close: "Label" is a sibling of the button,
    // and "." switches off the whole window. Label comes after Close in the text, so the reference
    // also points forward.
    const char* json = R"({
        "name": "Window",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "offsetMin": [0, 0], "offsetMax": [0, 0] } ],
        "children": [
            { "name": "Close",
              "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                  "sizeDelta": [200, 100], "anchoredPosition": [50, 50] },
                { "type": "Image", "color": [1, 0, 0, 1], "imageType": "Filled", "fillAmount": 0.5 },
                { "type": "Button", "colors": { "pressedColor": "#808080" },
                  "onClick": [ { "target": "Label", "method": "Text.SetText", "argument": "closed" },
                               { "target": ".", "method": "SetActive", "argument": false } ] } ] },
            { "name": "Label",
              "components": [ { "type": "RectTransform" }, { "type": "Text", "alignment": "MiddleCenter" } ] }
        ] })";
    std::string error;
    auto tmpl = Template::Parse(json, "Window.json", &error);
    ASSERT_TRUE(tmpl) << error;
    Node* window = tmpl->Instantiate(world, canvasNode);
    ASSERT_TRUE(window);
    auto* label = window->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(window->Find("Close")->GetComponent<Image>()->imageType, ImageType::Filled);
    // Hex 80 is 128, and a colour written with six digits gets alpha 1.
    EXPECT_EQ(window->Find("Close")->GetComponent<Button>()->colors.pressedColor,
              Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));

    // Close spans 50 to 250 by 50 to 150, so the tap lands on it.
    Tap({100, 80});
    EXPECT_EQ(label->text, "closed");
    EXPECT_FALSE(window->ActiveSelf());
}
