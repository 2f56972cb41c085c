/*
 * Turns each pointer raycast inside the screen into one hit on the receiver and notes that
 * pointer's position and frame in the same call. Raycast fills the list that GetPointer and
 * GetPointers read, and ManualLateUpdate prunes it by frame stamp, so the list is current only
 * once the frame's raycasts have run.
 */
#include "foundation/input/full_screen_input_handler.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/ui/ui_system.h"

namespace Zenlo::HyperCasual {

void FullScreenInputHandler::Fields(FieldVisitor& v) {
    BaseRaycaster::Fields(v);
    v("attachedCamera", attachedCamera);
    v("receiver", receiver);
    v("distanceFromCamera", distanceFromCamera);
}

Vec2 FullScreenInputHandler::NormalizePointer(Vec2 screenPosition) {
    const Vec2 screen = UiSystem::ScreenSize();
    const float side = std::min(screen.x, screen.y);
    // On a 1080 x 1920 screen (540, 960) becomes (0.5, 0.89). A screen without size gives zero
    // instead of a division by zero.
    return side > 0 ? screenPosition / side : Vec2(0.0f);
}

void FullScreenInputHandler::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    const Vec2 p = eventData.position;
    const Vec2 screen = UiSystem::ScreenSize();
    // Leaves before the pointer is recorded too, so one that moves off the screen keeps its old
    // stamp and is dropped by the next frame's ManualLateUpdate.
    if (p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) return;

    // Without a receiver there is nothing to hit, but the pointer is still followed.
    if (Node* target = receiver.Get()) {
        Vec3 origin(0.0f), forward(0, 0, 1);
        if (Node* camera = attachedCamera.Get()) {
            origin = camera->Position();
            forward = camera->Forward();
        }
        RaycastResult hit;
        hit.node = target;
        hit.module = this;
        hit.distance = distanceFromCamera;
        hit.index = static_cast<int>(results.size());
        hit.worldPosition = origin + forward * distanceFromCamera;
        hit.worldNormal = -forward;
        hit.screenPosition = p;
        results.push_back(hit);
    }

    screenPosition = p;
    auto it = std::find_if(pointers.begin(), pointers.end(),
                           [&](const Pointer& q) { return q.Id == eventData.pointerId; });
    Pointer& pointer = it != pointers.end() ? *it : pointers.emplace_back(Pointer{.Id = eventData.pointerId});
    pointer.ScreenPosition = p;
    pointer.FrameCount = Time::FrameCount();
}

const FullScreenInputHandler::Pointer* FullScreenInputHandler::GetPointer(int32_t id) const {
    auto it = std::find_if(pointers.begin(), pointers.end(), [id](const Pointer& q) { return q.Id == id; });
    return it != pointers.end() ? &*it : nullptr;
}

void FullScreenInputHandler::ManualLateUpdate() {
    const int64_t frame = Time::FrameCount();
    // A pointer stamped in frame 7 survives the call in frame 7 and goes in frame 8 unless it was
    // raycast again.
    std::erase_if(pointers, [frame](const Pointer& q) { return q.FrameCount < frame; });
}

}  // namespace Zenlo::HyperCasual
