#pragma once
// Pointer events of the frame: the window runner turns mouse and touch into these, a headless run
// or a test pushes them itself. Every reader (UI event system, game input) sees every event of the
// frame: an event pushed between two frames belongs to the next one, an event pushed during a
// frame to the frame after it, so readers never depend on who reads first.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"

enum class PointerPhase : uint8_t { Down, Move, Up };
/// Which mouse button a mouse event is about; touches are always Left.
enum class PointerButton : uint8_t { Left, Right, Middle };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    /// 0 is the mouse; touches are 1, 2, ... in the order the fingers went down.
    int pointerId = 0;
    /// Screen pixels (Display::Width x Height), origin top-left, y down.
    Vec2 position{0.0f};
    /// Unscaled seconds since start when the device reported it.
    double time = 0;
    /// Only left-button events move the pointer and make it active; the others are for the UI.
    PointerButton button = PointerButton::Left;
};

class PointerInput {
public:
    /// Queues an event for the next frame (see the header comment). Allocates only while the queue
    /// grows beyond its largest size so far.
    static void Push(const PointerEvent& event);
    /// The events of the current frame (Time::FrameCount()), in the order they happened.
    static std::span<const PointerEvent> FrameEvents();

    /// Queues a scroll of the mouse wheel (notches; +y away from the user) for the next frame.
    static void PushScroll(Vec2 delta);
    /// The scroll of the current frame, summed.
    static Vec2 FrameScroll();

    /// Pointers whose left button (or finger) is down after the current frame's events, in the
    /// order they went down.
    static std::span<const PointerEvent> ActivePointers();
    static bool AnyDown() { return !ActivePointers().empty(); }

    /// Forgets every event and pointer (tests, a new world).
    static void Clear();
};
