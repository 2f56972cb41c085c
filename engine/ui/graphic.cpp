/*
 * Supplies a graphic's default quad, its hit test and its tint fade. A hit must pass the cheap
 * state checks, then the frame test, then the overridable IsRaycastLocationValid. Starting a fade
 * only records its endpoints; tint_ moves when AdvanceTint is called, and a tintDuration_ above
 * zero marks a fade as running.
 */
#include "engine/ui/graphic.h"

#include "engine/core/fields.h"
#include "engine/ui/canvas.h"

void Graphic::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("color", color);
    v("raycastTarget", raycastTarget);
}

void Graphic::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    mesh.AddQuad(rect.Min(), rect.Max(), {0, 0}, {1, 1}, color);
}

bool Graphic::IsRaycastLocationValid(Vec2, const PointerEventData&) {
    return true;
}

bool Graphic::Raycast(Vec2 screenPoint, const PointerEventData& eventData) {
    Canvas* canvas = canvas_.Get();
    if (!canvas || depth_ < 0 || !groupBlocksRaycasts_ || !IsActiveAndEnabled()) return false;
    if (!FrameContains(frame_, canvas->ScreenToCanvasPoint(screenPoint))) return false;
    return IsRaycastLocationValid(screenPoint, eventData);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = tint_.a;
    if (duration <= 0 || !IsActiveAndEnabled()) {
        tint_ = target;
        // Also cancels a running fade, which would otherwise overwrite this tint at the next
        // advance.
        tintDuration_ = 0;
        return;
    }
    // A fade begun during another starts from the current tint, so the colour does not jump.
    tintFrom_ = tint_;
    tintTo_ = target;
    tintElapsed_ = 0;
    tintDuration_ = duration;
    tintIgnoreTimeScale_ = ignoreTimeScale;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::AdvanceTint(float unscaledDeltaTime, float deltaTime) {
    if (tintDuration_ <= 0) return;
    tintElapsed_ += tintIgnoreTimeScale_ ? unscaledDeltaTime : deltaTime;
    float t = Math::Clamp01(tintElapsed_ / tintDuration_);
    tint_ = t >= 1.0f ? tintTo_ : Color::Lerp(tintFrom_, tintTo_, t);
    if (t >= 1.0f) tintDuration_ = 0;
}
