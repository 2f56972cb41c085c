#pragma once
// A four-digit keypad: push buttons feed it digits; every fourth digit ends an attempt, which
// raises `onCorrectCode` or `onWrongCode` and starts the next attempt afresh.
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_event.h"

class Keypad : public Component {
public:
    static constexpr size_t kDigits = 4;

    /// Digits outside 0 to 9 are ignored.
    void PressDigit(int digit);
    /// Forgets the digits of the attempt under way.
    void Clear() { entered_.clear(); }
    const std::string& Entered() const { return entered_; }
    void Fields(FieldVisitor& v) override;

    std::string code = "0000";
    SceneEvent onCorrectCode;
    SceneEvent onWrongCode;

private:
    std::string entered_;
};
