/*
 * Keeps one entry per pointer id and derives normalised positions and movement sums from it.
 * OnDown starts a press, UpdatePositions shifts the current position into the previous one and
 * takes the handler's new one, and OnUp or absence from the handler ends the press. The sums and
 * the newest-pointer query skip entries that are not down.
 */
#include "foundation/input/pointer_state.h"

#include <algorithm>

#include "engine/core/time.h"
#include "foundation/input/full_screen_input_handler.h"

namespace Zenlo::HyperCasual {

namespace {
Vec2 Normalize(Vec2 p) {
    return FullScreenInputHandler::NormalizePointer(p);
}
}  // namespace

Vec2 PointerState::Pointer::NormalizedScreenPosition() const {
    return Normalize(screenPosition);
}
Vec2 PointerState::Pointer::PrevNormalizedScreenPosition() const {
    return Normalize(prevScreenPosition);
}
Vec2 PointerState::Pointer::DownNormalizedScreenPosition() const {
    return Normalize(downScreenPosition);
}
Vec2 PointerState::Pointer::NormalizedScreenPositionDelta() const {
    return NormalizedScreenPosition() - PrevNormalizedScreenPosition();
}
Vec2 PointerState::Pointer::DownNormalizedScreenPositionDelta() const {
    return NormalizedScreenPosition() - DownNormalizedScreenPosition();
}

// A released pointer's entry is reused when its id returns. The reference holds only until the
// next append.
PointerState::Pointer& PointerState::FindOrCreate(int32_t id) {
    auto it = std::find_if(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
    return it != pointers.end() ? *it : pointers.emplace_back(id);
}

void PointerState::OnDown(int32_t pointerId, Vec2 screenPosition) {
    Pointer& p = FindOrCreate(pointerId);
    p.down = true;
    p.downTime = Time::UnscaledSinceStart();
    // All three positions start equal, so a new press has no movement, even if the entry holds
    // positions from an earlier one.
    p.screenPosition = p.prevScreenPosition = p.downScreenPosition = screenPosition;
}

void PointerState::OnUp(int32_t pointerId) {
    FindOrCreate(pointerId).down = false;
}

void PointerState::UpdatePositions(const FullScreenInputHandler& handler) {
    for (const auto& seen : handler.GetPointers()) {
        Pointer& p = FindOrCreate(seen.Id);
        // A second call in the same frame would copy the new position here and turn this frame's
        // movement into zero.
        p.prevScreenPosition = p.screenPosition;
        p.screenPosition = seen.ScreenPosition;
    }
    // A pointer lost without a release counts as released.
    for (Pointer& p : pointers)
        if (p.down && !handler.GetPointer(p.id)) p.down = false;
}

bool PointerState::AnyDown() const {
    return std::any_of(pointers.begin(), pointers.end(), [](const Pointer& p) { return p.down; });
}

std::optional<Vec2> PointerState::NewestNormalizedPointer() const {
    const Pointer* newest = nullptr;
    // The strict comparison lets the pointer seen first win when two press times are equal.
    for (const Pointer& p : pointers)
        if (p.down && (!newest || p.downTime > newest->downTime)) newest = &p;
    if (!newest) return std::nullopt;
    return newest->NormalizedScreenPosition();
}

// A sum, not an average: movements of (30, 0) and (10, 0) give (40, 0), and opposite equal
// movements cancel out.
Vec2 PointerState::DownPointerDeltaSum() const {
    Vec2 sum(0.0f);
    for (const Pointer& p : pointers)
        if (p.down) sum += p.DownScreenPositionDelta();
    return sum;
}

Vec2 PointerState::DownNormalizedPointerDeltaSum() const {
    Vec2 sum(0.0f);
    for (const Pointer& p : pointers)
        if (p.down) sum += p.DownNormalizedScreenPositionDelta();
    return sum;
}

Vec2 PointerState::NormalizedPointerDeltaSum() const {
    Vec2 sum(0.0f);
    for (const Pointer& p : pointers)
        if (p.down) sum += p.NormalizedScreenPositionDelta();
    return sum;
}

// Restarts the movement since the press but leaves downTime alone, so NewestNormalizedPointer
// still picks the same pointer.
void PointerState::ResetDownPointers() {
    for (Pointer& p : pointers)
        if (p.down) p.ResetDownPointer();
}

}  // namespace Zenlo::HyperCasual
