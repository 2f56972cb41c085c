#pragma once
// Base of everything a canvas draws and the pointer can hit: a coloured rect by default. The
// canvas lays it out, multiplies its colour by its tint and its groups' alpha, and draws it in
// hierarchy order.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

class Canvas;
class Texture;
class PointerEventData;

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Whether the pointer can hit it.
    bool raycastTarget = true;

    void Fields(FieldVisitor& v) override;

    /// Builds its geometry for `rect` (local units relative to the pivot, y up). The base fills the
    /// rect with `color`; an invisible hit target overrides it with an empty body.
    virtual void PopulateMesh(UiMesh& mesh, const Rect& rect);
    /// The texture its geometry samples; null draws plain colour.
    virtual const Texture* MainTexture() const { return nullptr; }
    /// Last say on a hit inside its rect; a hit tester may watch the pointer here and still refuse.
    virtual bool IsRaycastLocationValid(Vec2 screenPoint, const PointerEventData& eventData);

    /// The raycaster's test: laid out, inside its rect, not under a group that lets rays through,
    /// and accepted by IsRaycastLocationValid. `screenPoint` in pixels, origin bottom-left.
    bool Raycast(Vec2 screenPoint, const PointerEventData& eventData);

    /// Fades the tint (multiplied over `color`) to `target` in `duration` seconds; the alpha stays
    /// unless `useAlpha`. Instant when the duration is 0 or the graphic is inactive.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    /// Fades only the tint's alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color TintColor() const { return tint_; }

    /// The root canvas it was last laid out on (null before the first layout).
    Canvas* GetCanvas() const { return canvas_.Get(); }
    /// Draw order in its canvas (higher is on top); -1 when the last layout did not include it.
    int Depth() const { return depth_; }
    const UiLayoutFrame& Frame() const { return frame_; }
    /// Product of the alpha of its canvas groups.
    float GroupAlpha() const { return groupAlpha_; }

private:
    friend class UiSystem;
    void AdvanceTint(float unscaledDeltaTime, float deltaTime);

    UiLayoutFrame frame_;
    Ref<Canvas> canvas_;
    int depth_ = -1;
    float groupAlpha_ = 1.0f;
    bool groupBlocksRaycasts_ = true;

    Color tint_ = Color::White();
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    float tintElapsed_ = 0;
    float tintDuration_ = 0;
    bool tintIgnoreTimeScale_ = true;
};
