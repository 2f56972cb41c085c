/*
 * Runs a button whose state rests on the film icon: while the icon is active an advert is needed,
 * and once it is hidden the button is free. The owner calls ManualStart once, then ManualUpdate
 * every frame, which works out the loading flag and the tints. Pointer events lead to Fire, which
 * reads that flag and reports the id; setting Pressed is left to the owner.
 */
#include "services/hypercasual/reward_button.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/sound/sound_manager.h"

namespace Zenlo::HyperCasual {
namespace {
// Looks at the node's own flag, not its parents', and counts a missing image as hidden; a button
// without a film icon is therefore free.
bool Shown(const Ref<Image>& image) {
    return image && image->node()->ActiveSelf();
}
void SetShown(const Ref<Image>& image, bool shown) {
    if (Image* i = image.Get(); i && i->node()->ActiveSelf() != shown) i->node()->SetActive(shown);
}
}  // namespace

void RewardButton::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("soundName", soundName);
    v("inactiveColorTint", inactiveColorTint);
    v("baseImage", baseImage);
    v("movieIcon", movieIcon);
    v("loadingIcon", loadingIcon);
    v("text", text);
    v("useInactiveColorWhenLocked", useInactiveColorWhenLocked);
    v("useClick", useClick);
}

void RewardButton::ManualStart(std::function<void(int32_t)> fire, bool free, const std::string& textOverride,
                               int32_t id, SoundManager* sounds) {
    onFire = std::move(fire);
    Id = id;
    soundManager = sounds;
    Pressed = false;
    // Passing false does not bring a hidden icon back; it keeps the state it has in the scene.
    if (free) ToFree();
    if (Text* label = text.Get(); label && !textOverride.empty()) label->text = textOverride;
    // The colours must be read before the first ManualUpdate, or a tint could be stored as the
    // original.
    if (Image* icon = movieIcon.Get()) originalMovieIconColor = icon->color;
    if (Image* body = baseImage.Get()) originalBaseColor = body->color;
}

void RewardButton::ManualUpdate(bool rewardedReady, float deltaTime) {
    // A free button is never loading, whatever the ad service reports.
    loading = Shown(movieIcon) && !rewardedReady;
    Image* body = baseImage.Get();
    Image* icon = movieIcon.Get();
    if (!loading && !Pressed) {
        if (body) body->color = originalBaseColor;
        if (icon) icon->color = originalMovieIconColor;
        SetShown(loadingIcon, false);
    } else {
        if (body) body->color = inactiveColorTint;
        if (icon) icon->color = inactiveColorTint;
        if (Pressed) {
            SetShown(loadingIcon, false);
        } else {
            SetShown(loadingIcon, true);
            if (Image* spinner = loadingIcon.Get()) spinner->node()->Rotate(Vec3(0, 0, deltaTime * 360));
        }
    }
    // Runs last so that it overrides the original colour restored above, even when an advert is
    // ready.
    if (useInactiveColorWhenLocked && Shown(movieIcon) && body) body->color = inactiveColorTint;
}

void RewardButton::EnableClick(std::function<void(PointerEventData&)> beginDrag,
                               std::function<void(PointerEventData&)> endDrag) {
    useClick = true;
    onBeginDrag = std::move(beginDrag);
    onEndDrag = std::move(endDrag);
}

void RewardButton::ToFree() {
    SetShown(movieIcon, false);
}

bool RewardButton::Free() const {
    return !Shown(movieIcon);
}

void RewardButton::Fire() {
    // Uses the loading flag of the latest ManualUpdate, so a press is judged by the state the
    // player last saw.
    if (Pressed || loading || !node()->ActiveInHierarchy()) return;
    if (SoundManager* sounds = soundManager.Get(); sounds && !soundName.empty())
        sounds->PlaySe(soundName, 0, false, true, 1, 0);
    if (onFire) onFire(Id);
}

void RewardButton::OnPointerDown(PointerEventData&) {
    if (!useClick) Fire();
}

void RewardButton::OnPointerUp(PointerEventData&) {}

void RewardButton::OnPointerClick(PointerEventData&) {
    // A click that arrives during a drag is dropped; OnEndDrag clears the flag.
    if (useClick && !dragging) Fire();
}

void RewardButton::OnBeginDrag(PointerEventData& eventData) {
    dragging = true;
    if (onBeginDrag) onBeginDrag(eventData);
}

void RewardButton::OnDrag(PointerEventData&) {}

void RewardButton::OnEndDrag(PointerEventData& eventData) {
    dragging = false;
    if (onEndDrag) onEndDrag(eventData);
}

}  // namespace Zenlo::HyperCasual
