#pragma once
// The world's camera rig: knows the enabled virtual cameras and brains, and after LateUpdate (after
// the late tweens) moves the virtual cameras and then the brains.
#include <cstdint>
#include <vector>

#include "engine/core/world.h"

class VirtualCamera;
class CameraBrain;

class CameraRig final : public WorldSystem {
public:
    /// After the tween runner in the same phase.
    static constexpr int kPhaseOrder = 100;

    explicit CameraRig(World& world);
    void OnPhase(WorldPhase phase) override;

    void Add(VirtualCamera* camera);
    void Remove(VirtualCamera* camera);
    void Add(CameraBrain* brain);
    void Remove(CameraBrain* brain);
    /// The enabled virtual camera of highest priority (latest enabled among equals), or null.
    VirtualCamera* LiveCamera() const;
    uint64_t NextActivationSerial() { return ++serial_; }

private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    uint64_t serial_ = 0;
};
