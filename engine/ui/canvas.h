#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the 3D scene. Its units scale with the
// screen so that the reference resolution always fills it along the matched axis.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class Graphic;

class Canvas final : public Component {
public:
    /// The screen size the layout is authored for, in canvas units.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 matches the screen's width, 1 its height; values between blend the two (in log scale).
    float matchWidthOrHeight = 0.0f;
    /// Canvases with a higher order draw on top and are hit first.
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Screen pixels per canvas unit, as of the last layout.
    float ScaleFactor() const { return scaleFactor_; }
    /// Canvas size in canvas units (the screen divided by the scale factor).
    Vec2 Size() const { return size_; }
    /// Event-system screen pixels (origin bottom-left) to canvas units.
    Vec2 ScreenToCanvasPoint(Vec2 screen) const { return screen / scaleFactor_; }
    /// Its graphics in draw order (last on top), as of the last layout.
    const std::vector<Ref<Graphic>>& Graphics() const { return graphics_; }
    /// No canvas above it: it lays out and draws its tree. A canvas inside another is plain layout.
    bool IsRootCanvas() const;

    static float ScaleFor(Vec2 screenPixels, Vec2 referenceResolution, float matchWidthOrHeight);

private:
    friend class UiSystem;
    float scaleFactor_ = 1.0f;
    Vec2 size_{1080.0f, 1920.0f};
    std::vector<Ref<Graphic>> graphics_;
};
