#pragma once
// A UI raycaster that makes every pointer on the screen hit one receiver object, behind all other
// UI, and remembers the pointers it saw in the current frame.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/base_raycaster.h"

namespace Zenlo::HyperCasual {

class FullScreenInputHandler final : public BaseRaycaster {
public:
    struct Pointer {
        /// Pixels, origin bottom-left.
        Vec2 ScreenPosition{0.0f};
        int32_t Id = 0;
        /// Frame in which it was last raycast.
        int64_t FrameCount = 0;
        Vec2 NormalizedScreenPosition() const { return NormalizePointer(ScreenPosition); }
    };

    /// The camera node whose position and forward place the hits.
    Ref<Node> attachedCamera;
    /// The object every hit names.
    Ref<Node> receiver;
    /// World units from the camera at which the hits lie.
    float distanceFromCamera = 10.0f;

    void Fields(FieldVisitor& v) override;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    /// The pointer of that id raycast in this frame or an earlier one not yet dropped; null if none.
    const Pointer* GetPointer(int32_t id) const;
    std::span<const Pointer> GetPointers() const { return pointers; }
    /// Drops the pointers not raycast in this frame; the owner calls it after the frame's input.
    void ManualLateUpdate();

    /// The last position raycast by any pointer (pixels).
    Vec2 ScreenPosition() const { return screenPosition; }
    Vec2 NormalizedScreenPosition() const { return NormalizePointer(screenPosition); }
    /// Pixels divided by the shorter screen side.
    static Vec2 NormalizePointer(Vec2 screenPosition);

private:
    Vec2 screenPosition{0.0f};
    // Few pointers: a flat list in first-seen order.
    std::vector<Pointer> pointers;
};

}  // namespace Zenlo::HyperCasual
