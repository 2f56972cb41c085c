/*
 * Turns anchors, pivot, size and the node's own transform into a rect and a matrix to canvas
 * units. Layout takes the parent's finished frame, so parents must be laid out before children.
 * The result is kept in frame_, so GetCanvasCorners doesn't see a changed field until the next
 * Layout.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"

// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0, changing the offset from -50 to -30 gives size 80 and position 10, and the upper offset stays
// 50.
void RectTransform::SetOffsetMin(Vec2 offsetMin) {
    Vec2 change = offsetMin - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 offsetMax) {
    Vec2 change = offsetMax - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    SetOffsetMin(offsetMin);
    SetOffsetMax(offsetMax);
}

void RectTransform::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("sizeDelta", sizeDelta);
    v("anchoredPosition", anchoredPosition);
    // Offsets are another view of sizeDelta and anchoredPosition; templates may give either.
    Vec2 offsetMin = OffsetMin(), offsetMax = OffsetMax();
    v("offsetMin", offsetMin);
    v("offsetMax", offsetMax);
    // Offsets are applied only where reading changed them, and they override the sizeDelta and
    // anchoredPosition read above.
    if (v.IsReading()) {
        if (offsetMin != OffsetMin()) SetOffsetMin(offsetMin);
        if (offsetMax != OffsetMax()) SetOffsetMax(offsetMax);
    }
}

void RectTransform::GetCanvasCorners(Vec2 (&corners)[4]) const {
    const Rect& r = frame_.rect;
    const Vec2 local[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = Vec2(frame_.toCanvas * Vec3(local[i], 1.0f));
}

const UiLayoutFrame& RectTransform::Layout(const UiLayoutFrame& parent) {
    Vec2 parentSize = parent.rect.Size();
    Vec2 anchorLow = parent.rect.Min() + anchorMin * parentSize;
    Vec2 anchorHigh = parent.rect.Min() + anchorMax * parentSize;
    // With anchors 0 and 1 in a parent 200 wide, a sizeDelta of -20 gives a width of 180.
    Vec2 size = anchorHigh - anchorLow + sizeDelta;
    Vec2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;

    const Node& n = *node();
    Vec3 position = n.LocalPosition();
    Vec3 scale = n.LocalScale();
    Mat3 rotation = glm::mat3_cast(n.LocalRotation());
    // The projection of the node's 3D rotation onto the canvas plane.
    Mat3 local(1.0f);
    // Dropping z foreshortens tilted rects: a 60 degree turn about y halves the width.
    local[0] = Vec3(Vec2(rotation[0]) * scale.x, 0.0f);
    local[1] = Vec3(Vec2(rotation[1]) * scale.y, 0.0f);
    local[2] = Vec3(pivotPosition + Vec2(position), 1.0f);

    frame_.toCanvas = parent.toCanvas * local;
    // The local origin is the pivot, so scale and rotation act about it.
    frame_.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    return frame_;
}

bool FrameContains(const UiLayoutFrame& frame, Vec2 pointInCanvas) {
    float det = glm::determinant(frame.toCanvas);
    // A matrix with no area has no usable inverse.
    if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing
    Vec2 local = Vec2(glm::inverse(frame.toCanvas) * Vec3(pointInCanvas, 1.0f));
    return frame.rect.Contains(local);
}
