/*
 * Decides whether a node may be interacted with by asking the enabled groups from the node
 * upwards; one refusal is enough.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/fields.h"
#include "engine/core/node.h"

void CanvasGroup::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}

bool CanvasGroup::GroupsAllowInteraction(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            const CanvasGroup* group = Node::As<CanvasGroup>(c.get());
            if (!group || !group->IsActiveAndEnabled()) continue;
            if (!group->interactable) return false;
            // Checked after `interactable`, so a group that ignores its parents still applies its
            // own setting.
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}
