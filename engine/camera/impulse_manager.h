#pragma once
// The impulses under way in a world, in fixed storage (the oldest gives way when all are in use),
// summed into one camera displacement where the camera stands.
#include <array>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/math/math.h"

class ImpulseManager final : public WorldSystem {
public:
    static constexpr size_t kCapacity = 32;

    struct Impulse {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};  ///< amplitude included
        float duration = 0;
        float frequency = 1;
        float impactRadius = 0;
        float dissipationDistance = 0;
    };

    explicit ImpulseManager(World&) {}
    void Add(const Impulse& impulse);
    /// Displacement for a camera at `listener` now (scaled time).
    Vec3 Displacement(Vec3 listener) const;
    size_t ActiveCount() const;

private:
    struct Running {
        Impulse impulse;
        double start = -1;  ///< scaled time it began; below 0 when the entry is free
        float phase1 = 0, phase2 = 0;
    };
    std::array<Running, kCapacity> running_{};
};
