/*
 * Shows and hides a banner by toggling its image and switching the animator between two states;
 * either reference may be missing.
 */
#include "services/hypercasual/level_complete.h"

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"

namespace Zenlo::HyperCasual {

void LevelComplete::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("image", image);
    v("animator", animator);
}

void LevelComplete::Start() {
    if (Image* picture = image.Get()) picture->SetEnabled(false);
}

void LevelComplete::Show() {
    if (Image* picture = image.Get()) picture->SetEnabled(true);
    if (Animator* anim = animator.Get()) anim->Play("LevelComplete");
}

void LevelComplete::Hide() {
    if (Image* picture = image.Get()) picture->SetEnabled(false);
    // The animator leaves "LevelComplete" too, so the next Show enters that state from another
    // one.
    if (Animator* anim = animator.Get()) anim->Play("0");
}

}  // namespace Zenlo::HyperCasual
