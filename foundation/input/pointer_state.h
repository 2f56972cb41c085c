#pragma once
// Follows pressed pointers for multi-touch gestures: press position, previous and current
// positions and press time per pointer id, with sums of their movements. Fed by OnDown / OnUp and,
// once per frame, by the positions a FullScreenInputHandler saw.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/input/pointer.h"

namespace Zenlo::HyperCasual {

class FullScreenInputHandler;

class PointerState {
public:
    class Pointer final : public IPointer {
    public:
        explicit Pointer(int32_t id) : id(id) {}

        Vec2 ScreenPosition() const override { return screenPosition; }
        Vec2 NormalizedScreenPosition() const override;
        Vec2 PrevScreenPosition() const override { return prevScreenPosition; }
        Vec2 PrevNormalizedScreenPosition() const override;
        Vec2 DownScreenPosition() const override { return downScreenPosition; }
        Vec2 DownNormalizedScreenPosition() const override;
        Vec2 ScreenPositionDelta() const override { return screenPosition - prevScreenPosition; }
        Vec2 NormalizedScreenPositionDelta() const override;
        Vec2 DownScreenPositionDelta() const override { return screenPosition - downScreenPosition; }
        Vec2 DownNormalizedScreenPositionDelta() const override;
        bool Down() const override { return down; }
        int32_t Id() const override { return id; }
        double DownTime() const override { return downTime; }
        void ResetDownPointer() override { downScreenPosition = screenPosition; }

    private:
        friend class PointerState;
        Vec2 screenPosition{0.0f};
        Vec2 prevScreenPosition{0.0f};
        Vec2 downScreenPosition{0.0f};
        bool down = false;
        double downTime = 0;
        int32_t id;
    };

    /// A press at `screenPosition` (pixels).
    void OnDown(int32_t pointerId, Vec2 screenPosition);
    void OnUp(int32_t pointerId);
    /// Takes this frame's positions from `handler`; a pressed pointer it no longer sees counts as
    /// released. Once per frame.
    void UpdatePositions(const FullScreenInputHandler& handler);

    bool AnyDown() const;
    /// Normalised current position of the pressed pointer pressed last; none when nothing is pressed.
    std::optional<Vec2> NewestNormalizedPointer() const;
    /// Sum over pressed pointers of their movement since the press, in pixels.
    Vec2 DownPointerDeltaSum() const;
    Vec2 DownNormalizedPointerDeltaSum() const;
    /// Sum over pressed pointers of this frame's normalised movement.
    Vec2 NormalizedPointerDeltaSum() const;
    /// Makes every pressed pointer's current position its press position.
    void ResetDownPointers();
    /// Every pointer seen so far, released ones included, in the order they were first seen.
    std::span<const Pointer> GetPointers() const { return pointers; }

private:
    Pointer& FindOrCreate(int32_t id);

    // Few pointers, never removed: a flat list in first-seen order.
    std::vector<Pointer> pointers;
};

}  // namespace Zenlo::HyperCasual
