#pragma once
// The in-level hand picker (GameData::selectHandData): pages through the owned hands, puts each on
// the level's player and restarts the level's demonstration with it. It destroys itself when closed.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Level;
class Node;
class Text;
class UiButton;

class UiSelectHandWindow : public Component {
public:
    Routine CoOpen(Level& level);

    void Fields(FieldVisitor& v) override;

    Ref<Node> root;
    Ref<Text> header;
    Ref<UiButton> prevButton;
    Ref<UiButton> nextButton;
    Ref<UiButton> selectButton;
    Ref<UiButton> closeButton;

private:
    /// Clamps `index_` into the owned list and shows that hand on the level.
    void Refresh(Level& level);

    int index_ = 0;
};
