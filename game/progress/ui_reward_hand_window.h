#pragma once
// The in-level offer of the pending reward hand (GameData::rewardData): with or without a rewarded
// advert, depending on the AB value WithoutAdSkin. It destroys itself when closed.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Level;
class Node;
class UiButton;

class UiRewardHandWindow : public Component {
public:
    /// Runs the offer to its end; closes at once when there is nothing to offer.
    Routine CoOpen(Level& level);
    /// Clears the pending reward and destroys the window.
    void Close();

    void Fields(FieldVisitor& v) override;

    Ref<Node> root;
    Ref<UiButton> playAdButton;
    Ref<UiButton> getRewardWithoutAdButton;
    Ref<UiButton> skipAdButton;
    Ref<UiButton> equipLaterButton;
};
