#pragma once
// The hand-selection window: one item per row of the hands table; owned hands can be equipped,
// offered ones won with a rewarded advert. The game is paused while it is open.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

class Node;
class UiButton;

class SelectHandWindow : public Component {
public:
    /// Shows the window; the routine ends when it closes (Main::user->handName holds the choice).
    virtual Routine Open();
    /// An item equipped its hand: the window closes on its next frame.
    void OnHandSelected() { selected = true; }

    void Fields(FieldVisitor& v) override;

    /// Instantiated once per hand under `contentRoot`; its root carries a SelectHandItem.
    AssetRef<Template> selectHandItemPrefab;
    Ref<Node> contentRoot;
    Ref<UiButton> closeButton;
    /// Items are laid out in rows of this many, left to right, top to bottom.
    int32_t columnCount = 3;
    /// Canvas units from one item's centre to the next.
    Vec2 cellSize{300.0f, 300.0f};

    bool selected = false;

private:
    void CreateItems();
};
