#pragma once
// A button that offers a prize for watching an advert: a film icon while an advert is required,
// greyed out with a spinning loader while none is ready, a click sound, and the press reported to
// its owner. Inside a scrolling list it can fire on click and hand drags on.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/event_handlers.h"

class Image;
class Text;

namespace Zenlo {
class SoundManager;
}

namespace Zenlo::HyperCasual {

class RewardButton : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    /// Effect played on a press; empty for none.
    std::string soundName;
    Color inactiveColorTint{0.5f, 0.5f, 0.5f, 1};
    Ref<Image> baseImage;
    Ref<Image> movieIcon;
    Ref<Image> loadingIcon;
    Ref<Text> text;
    /// Tint the body whenever the film icon shows.
    bool useInactiveColorWhenLocked = false;
    /// Fire on click (not on press), so a drag over the button does not fire.
    bool useClick = false;
    /// Set by the owner when it accepts a press; the button stays inactive until Reset.
    bool Pressed = false;
    int32_t Id = 0;

    void Fields(FieldVisitor& v) override;

    void ManualStart(std::function<void(int32_t)> onFire, bool free, const std::string& textOverride,
                     int32_t id, SoundManager* soundManager);
    /// Called every frame by the owner with the ad service's readiness.
    void ManualUpdate(bool rewardedReady, float deltaTime);
    /// Click firing with drags handed to the owner (a scrolling list).
    void EnableClick(std::function<void(PointerEventData&)> onBeginDrag,
                     std::function<void(PointerEventData&)> onEndDrag);
    /// Hides the film icon: no advert needed.
    void ToFree();
    void Reset() { Pressed = false; }
    bool Free() const;
    bool Loading() const { return loading; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    void Fire();

    bool loading = false;
    bool dragging = false;
    std::function<void(int32_t)> onFire;
    std::function<void(PointerEventData&)> onBeginDrag, onEndDrag;
    Color originalMovieIconColor = Color::White();
    Color originalBaseColor = Color::White();
    Ref<SoundManager> soundManager;
};

}  // namespace Zenlo::HyperCasual
