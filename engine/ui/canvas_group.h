#pragma once
// Fades, disables and makes click-through a whole UI subtree at once.
#include "engine/core/component.h"

class Node;

class CanvasGroup final : public Component {
public:
    /// Multiplies the alpha of every graphic below.
    float alpha = 1.0f;
    /// When false, buttons and toggles below ignore the pointer.
    bool interactable = true;
    /// When false, graphics below are not hit by the pointer (it goes through to what is behind).
    bool blocksRaycasts = true;
    /// Ignores the groups above this one.
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override;

    /// Whether the enabled groups at and above `node` let its selectables be interacted with.
    static bool GroupsAllowInteraction(const Node* node);
};
