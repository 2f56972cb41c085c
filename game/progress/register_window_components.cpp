/*
 * Registers the hand windows with their items and buttons, the demo level and the hand listeners
 * in the component registry. Each class is bound to a string name, and some also expose methods as
 * named operations. The compiler checks the method pointers but not the strings, so a renamed
 * string has to be changed in the templates that use it as well.
 */
#include "game/progress/register_window_components.h"

#include "engine/core/component_registry.h"
#include "game/flow/demo_level.h"
#include "game/player/arm_helper.h"
#include "game/player/hand_event_handlers_broadcast.h"
#include "game/player/hand_listener.h"
#include "game/player/hand_material_replacer.h"
#include "game/progress/new_hand_popup_animation.h"
#include "game/progress/new_hand_popup_window.h"
#include "game/progress/select_hand_item.h"
#include "game/progress/select_hand_window.h"
#include "game/progress/ui_button.h"
#include "game/progress/ui_reward_hand_window.h"
#include "game/progress/ui_select_hand_window.h"

void RegisterWindowComponents(ComponentRegistry& registry) {
    registry.Register<UiButton>("UiButton").Operation("SetActive", &UiButton::SetActive);
    registry.Register<SelectHandWindow>("SelectHandWindow")
        .Operation("OnHandSelected", &SelectHandWindow::OnHandSelected);
    // SelectHandItem derives from Graphic rather than straight from Component, so its base is
    // named here.
    registry.Register<SelectHandItem>("SelectHandItem")
        .Base("Graphic")
        .Operation("OnSelected", &SelectHandItem::OnSelected)
        .Operation("OnGetButtonClicked", &SelectHandItem::OnGetButtonClicked);
    registry.Register<NewHandPopupWindow>("NewHandPopupWindow");
    // Play can be run by name, besides the direct call that NewHandPopupWindow::Open makes.
    registry.Register<NewHandPopupAnimation>("NewHandPopupAnimation")
        .Operation("Play", &NewHandPopupAnimation::Play);
    // Close records no choice by itself: it drops the pending reward and destroys the window's
    // node.
    registry.Register<UiRewardHandWindow>("UiRewardHandWindow")
        .Operation("Close", &UiRewardHandWindow::Close);
    registry.Register<UiSelectHandWindow>("UiSelectHandWindow");
    registry.Register<DemoLevel>("DemoLevel").Operation("Reset", &DemoLevel::Reset);
    registry.Register<HandListener>("HandListener");
    registry.Register<ArmHelper>("ArmHelper")
        .Operation("OnGrab", &ArmHelper::OnGrab)
        .Operation("OnThrow", &ArmHelper::OnThrow);
    registry.Register<HandMaterialReplacer>("HandMaterialReplacer")
        .Operation("TryInitHand", &HandMaterialReplacer::TryInitHand);
    registry.Register<HandEventHandlersBroadcast>("HandEventHandlersBroadcast");
}
