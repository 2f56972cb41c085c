#pragma once
// The pointer half of an input module: per-pointer event data and the press, release, move,
// drag and scroll steps that every pointer-driven module shares (single pointer or multi-touch).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/base_input_module.h"

class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    /// Two presses on the same object less than this many unscaled seconds apart count up.
    static constexpr double kDoubleClickSeconds = 0.3;

    bool IsPointerOverGameObject(int pointerId) const override;

protected:
    /// The event data of a pointer, created on first use (`created` tells which).
    PointerEventData& GetPointerData(int pointerId, bool* created = nullptr);
    PointerEventData* FindPointerData(int pointerId) const;
    void RemovePointerData(int pointerId);

    /// Moves the pointer to `position` (delta = the move) and raycasts there.
    void UpdatePointer(PointerEventData& data, Vec2 position);
    /// A press this frame: down (up the hierarchy), click counting, potential drag.
    void ProcessPress(PointerEventData& data, bool touch);
    /// A release this frame: up, then click or drop, then end-drag, then exit/enter bookkeeping.
    void ProcessRelease(PointerEventData& data, bool touch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void ProcessScroll(PointerEventData& data);
    /// Exits every pointer from what it hovers, forgets them and clears the selection.
    void ClearSelection();

    std::vector<RaycastResult> raycastResults_;

private:
    std::unordered_map<int, std::unique_ptr<PointerEventData>> pointerData_;
};
