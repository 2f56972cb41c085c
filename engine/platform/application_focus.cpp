#include "engine/platform/application_focus.h"

namespace {
// Headless runs and tests have no window to lose the focus to.
bool focused = true;
}  // namespace

bool ApplicationFocus::HasFocus() {
    return focused;
}

void ApplicationFocus::Set(bool value) {
    focused = value;
}
