#pragma once
// Rect layout of a UI node inside its parent's rect: anchors (fractions of the parent rect), a
// pivot (fraction of its own rect), a size delta (size beyond the anchors' span) and the pivot's
// offset from the anchor reference point. The node's own transform comes on top: its local
// position (x, y) moves the rect in canvas units, its local scale and rotation act about the pivot.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

/// A laid-out rect: local units relative to the pivot, and the matrix to canvas units (y up).
struct UiLayoutFrame {
    Rect rect;
    Mat3 toCanvas{1.0f};
};

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchoredPosition{0.0f, 0.0f};

    /// Lower-left corner relative to the lower-left anchor.
    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    void SetOffsetMin(Vec2 offsetMin);
    void SetOffsetMax(Vec2 offsetMax);
    /// Anchors at both ends of the parent (0 to 1) with the given inset offsets.
    void Stretch(Vec2 offsetMin = Vec2(0.0f), Vec2 offsetMax = Vec2(0.0f));

    void Fields(FieldVisitor& v) override;

    /// Its rect in local units as of the last layout (the canvas lays out every frame).
    const Rect& GetRect() const { return frame_.rect; }
    const UiLayoutFrame& Frame() const { return frame_; }
    /// Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    void GetCanvasCorners(Vec2 (&corners)[4]) const;

    /// Places this rect inside `parent`; the canvas calls it during layout.
    const UiLayoutFrame& Layout(const UiLayoutFrame& parent);

private:
    friend class UiSystem;
    UiLayoutFrame frame_;
};

/// Whether `pointInCanvas` lies inside `frame`'s rect (rotation and scale included).
bool FrameContains(const UiLayoutFrame& frame, Vec2 pointInCanvas);
