#pragma once
// One hand in the selection window: an invisible hit target over the hand's picture, its locked
// badge and its advert button.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "game/progress/master_data.h"

class Image;
class Node;
class SelectHandWindow;
class Text;

class SelectHandItem : public Graphic, public IPointerClickHandler {
public:
    /// Picture tint of hands that can be equipped or won now.
    static constexpr Color kAvailableTint{1.0f, 1.0f, 1.0f, 1.0f};
    /// Picture tint of hands that come later.
    static constexpr Color kLockedTint{0.3f, 0.3f, 0.3f, 1.0f};
    /// Advert button tint while no rewarded advert is ready.
    static constexpr Color kAdNotReadyTint{0.5f, 0.5f, 0.5f, 1.0f};

    void Initialize(SelectHandWindow& window, const HandMaster& handMaster);
    /// Equips the hand when it is owned (saved with the next level result).
    void OnSelected();
    /// Wins the hand with a rewarded advert when it is offered and an advert is ready.
    void OnGetButtonClicked();

    void OnPointerClick(PointerEventData& eventData) override;
    /// Draws nothing: a hit target only.
    void PopulateMesh(UiMesh&, const Rect&) override {}
    void Update() override;

    void Fields(FieldVisitor& v) override;

    Ref<Image> getButtonImage;
    Ref<Node> unlockLevelObject;
    Ref<Text> unlockLevelText;
    Ref<Image> handImage;

    HandMaster handMaster;
    Ref<SelectHandWindow> window;
    /// The hand can be won with an advert now.
    bool skipped = false;

private:
    Routine CoGetWithAd();
    void RefreshGetButton();
    bool Owned() const;

    bool adRunning_ = false;
};
