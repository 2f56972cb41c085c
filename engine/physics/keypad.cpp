/*
 * Turns key presses into characters and compares each full buffer with the code.
 */
#include "engine/physics/keypad.h"

#include "engine/core/fields.h"

void Keypad::PressDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    entered_.push_back(static_cast<char>('0' + digit));
    if (entered_.size() < kDigits) return;
    const bool correct = entered_ == code;
    // Cleared before the event fires, so a listener's presses begin a new attempt.
    entered_.clear();
    (correct ? onCorrectCode : onWrongCode).Invoke();
}

void Keypad::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("code", code);
    v("onCorrectCode", onCorrectCode);
    v("onWrongCode", onWrongCode);
}
