/*
 * Runs the hand picker as a coroutine that polls its buttons once a frame until one of them, or
 * the loss of the level, ends the loop. Paging moves `index_` and goes through Refresh, which
 * corrects the index and puts that hand on the player. Only the select button writes the choice to
 * the user data. Every way out of the loop reaches the same ending, which restores the hidden UI,
 * drops the pending request and destroys the window's node.
 */
#include "game/progress/ui_select_hand_window.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/demo_level.h"
#include "game/flow/level.h"
#include "game/flow/main.h"
#include "game/player/player.h"
#include "game/progress/hand_window_ui.h"
#include "game/progress/ui_button.h"

namespace {
bool Clicked(const Ref<UiButton>& button) {
    return button && button->justClicked;
}
}  // namespace

Routine UiSelectHandWindow::CoOpen(Level& level) {
    Log::Info("[UiSelectHandWindow.CoOpen]");
    HandWindowUi ui;
    ui.Hide();
    if (header) header->text = "Select Hand";
    if (root) root->SetActive(true);

    // The table index of the equipped hand, clamped into the owned list by the first refresh.
    const std::vector<HandMaster>& hands = Main::master->hands;
    index_ = 0;
    for (size_t i = 0; i < hands.size(); ++i)
        if (hands[i].name == Main::user->handName) index_ = static_cast<int>(i);
    // The coroutine stays suspended between frames while the level may be destroyed; this handle
    // then reads as empty and the loop ends before `level` is used again.
    Ref<Level> levelRef = &level;
    Refresh(level);
    for (;;) {
        if (!levelRef) break;
        if (Clicked(nextButton)) {
            ++index_;
            Refresh(level);
        } else if (Clicked(prevButton)) {
            --index_;
            Refresh(level);
        } else if (Clicked(selectButton)) {
            const std::vector<std::string>& owned = Main::user->handNames;
            // With no owned hand `index_` is 0 and would point outside the list, so nothing is
            // stored and the window just closes.
            if (!owned.empty()) {
                Main::user->handName = owned[static_cast<size_t>(index_)];
                Main::user->Save();
            }
            break;
        } else if (Clicked(closeButton)) {
            break;
        }
        // Waiting a frame after each poll keeps one click from being handled again by the next
        // pass.
        co_yield NextFrame{};
    }
    ui.Restore();
    if (Main::game) Main::game->selectHandData.reset();
    // Stays last: it destroys the node this component belongs to.
    world().Destroy(node());
}

void UiSelectHandWindow::Refresh(Level& level) {
    const std::vector<std::string>& owned = Main::user->handNames;
    const int count = static_cast<int>(owned.size());
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs low <= high.
    // With 3 hands an index of 3 becomes 2, which hides the next button and shows the previous
    // one.
    index_ = std::clamp(index_, 0, std::max(0, count - 1));
    if (prevButton) prevButton->node()->SetActive(index_ > 0);
    if (nextButton) nextButton->node()->SetActive(index_ < count - 1);
    if (count == 0) return;
    if (level.player) level.player->SetHand(owned[static_cast<size_t>(index_)], level);
    if (DemoLevel* demo = level.GetDemoLevel()) demo->Reset();
}

void UiSelectHandWindow::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("root", root);
    v("header", header);
    v("prevButton", prevButton);
    v("nextButton", nextButton);
    v("selectButton", selectButton);
    v("closeButton", closeButton);
}
