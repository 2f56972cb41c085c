#pragma once
// The plain single-pointer input module: feeds the event system from the frame's pointer events
// (PointerInput), in the order they happened. It follows one pointer at a time: while one is
// pressed, the others are ignored. After a release the pointer keeps hovering, as a mouse does.
#include "engine/ui/pointer_input_module.h"

class StandaloneInputModule final : public PointerInputModule {
public:
    void Process() override;
    void DeactivateModule() override;

private:
    bool known_ = false;
    bool pressed_ = false;
    int pressedId_ = 0;
};
