/*
 * Turns presses into digits during hit tests: when `eligibleForClick` goes from false to true, the
 * touched cell's digit enters `word`, a sliding window that Awake sizes to the password, and a
 * full match runs `onMatch`. `down` carries over between hit tests, so a held press counts once.
 * Until Awake has run, `word` is empty and taps are ignored.
 */
#include "services/zenlo/hidden_command.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/platform/display.h"
#include "engine/ui/pointer_event_data.h"

namespace Zenlo {

void HiddenCommand::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("password", password);
}

void HiddenCommand::Awake() {
    // Nine spaces: no tap sequence produces them.
    if (password.empty()) password = std::string(9, ' ');
    word = std::string(password.size(), ' ');
}

void HiddenCommand::PopulateMesh(UiMesh&, const Rect&) {}

bool HiddenCommand::IsRaycastLocationValid(Vec2 screenPoint, const PointerEventData& eventData) {
    if (eventData.eligibleForClick && !down && !word.empty()) {
        // Event-system screen pixels have their origin bottom left, as the grid counts rows.
        const float x = screenPoint.x;
        const float y = screenPoint.y;
        // Floor keeps a slightly negative coordinate at column -1, where a plain cast would give
        // 0. On a 1080 pixel screen x = 800 gives 2.22, column 2.
        const int column = static_cast<int>(std::floor(x * 3 / static_cast<float>(Display::Width())));
        const int row = static_cast<int>(std::floor(y * 3 / static_cast<float>(Display::Height())));
        if (column >= 0 && column <= 2 && row >= 0 && row <= 2) {
            word.erase(0, 1);
            word.push_back(static_cast<char>('1' + column + 3 * row));
            if (word == password && onMatch) onMatch();
        }
    }
    down = eventData.eligibleForClick;
    return false;
}

}  // namespace Zenlo
