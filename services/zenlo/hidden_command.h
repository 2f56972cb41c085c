#pragma once
// The hidden tap code that opens the debug menu: the screen is a 3 x 3 grid numbered 1 2 3 along
// the bottom row up to 7 8 9 along the top; the last taps are compared with `password`. It is an
// invisible full-screen hit target that watches presses during the pointer's hit tests and never
// reports a hit, so the game under it gets every press.
#include <functional>
#include <string>

#include "engine/ui/graphic.h"

namespace Zenlo {

class HiddenCommand : public Graphic {
public:
    /// Digits 1 to 9; empty switches the command off.
    std::string password;
    /// Run when the last taps spell the password.
    std::function<void()> onMatch;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    /// Draws nothing.
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    /// Takes a newly eligible press as a tap on the grid; always false.
    bool IsRaycastLocationValid(Vec2 screenPoint, const PointerEventData& eventData) override;

    const std::string& Word() const { return word; }

private:
    std::string word;
    bool down = false;
};

}  // namespace Zenlo
