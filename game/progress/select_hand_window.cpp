/*
 * Runs the selection window as a routine. Open shows the node, fills the content root with one
 * item per hand and waits, frame by frame, for the close button or for an item to call
 * OnHandSelected. On the way out it destroys the items, lets time run again and hides the node, so
 * each opening builds its items anew from the current user data.
 */
#include "game/progress/select_hand_window.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/main.h"
#include "game/progress/select_hand_item.h"
#include "game/progress/ui_button.h"

Routine SelectHandWindow::Open() {
    node()->SetActive(true);
    // Must be cleared before the loop, or a choice made in the previous opening would close the
    // window at once.
    selected = false;
    CreateItems();
    for (;;) {
        Time::SetTimeScale(0);
        if ((closeButton && closeButton->justClicked) || selected) break;
        co_yield NextFrame{};
    }
    // Every child of the content root is destroyed, not only the items made by CreateItems, so
    // nothing permanent can be kept under it.
    if (contentRoot)
        for (const auto& child : contentRoot->Children()) world().Destroy(child.get());
    Time::SetTimeScale(1);
    node()->SetActive(false);
}

void SelectHandWindow::CreateItems() {
    if (!selectHandItemPrefab || !contentRoot) {
        Log::Error("SelectHandWindow: selectHandItemPrefab and contentRoot must be set in the scene");
        return;
    }
    const std::vector<HandMaster>& hands = Main::master->hands;
    // A zero or negative count from the scene becomes one column, which keeps the divisions below
    // valid.
    const int columns = std::max(1, columnCount);
    // Rounds up, so a partly filled last row counts: 12 hands in 3 columns give 4 rows, 13 give 5.
    const int rows = (static_cast<int>(hands.size()) + columns - 1) / columns;
    for (size_t i = 0; i < hands.size(); ++i) {
        Node* itemNode = selectHandItemPrefab->Instantiate(world(), contentRoot);
        SelectHandItem* item = itemNode ? itemNode->GetComponent<SelectHandItem>() : nullptr;
        if (!item) {
            Log::Error("SelectHandWindow: the item template " + selectHandItemPrefab.Path() +
                       " has no SelectHandItem at its root");
            // Removes the unusable instance and gives up on the whole list, since the remaining
            // hands would use the same template.
            if (itemNode) world().Destroy(itemNode);
            return;
        }
        if (RectTransform* rect = itemNode->GetComponent<RectTransform>()) {
            // With 12 hands, 3 columns and cells of 300 units, index 0 lands at (-300, 450) and
            // index 11 at (300, -450).
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            // Centred on the content root.
            rect->anchoredPosition = Vec2((static_cast<float>(column) - (columns - 1) * 0.5f) * cellSize.x,
                                          ((rows - 1) * 0.5f - static_cast<float>(row)) * cellSize.y);
        }
        item->Initialize(*this, hands[i]);
    }
}

void SelectHandWindow::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("selectHandItemPrefab", selectHandItemPrefab);
    v("contentRoot", contentRoot);
    v("closeButton", closeButton);
    v("columnCount", columnCount);
    v("cellSize", cellSize);
}
