#pragma once
// CPU particles, simulated in the frame's LateUpdate in scaled time (also headless) and drawn as
// camera-facing quads. A system emits for `duration` seconds (again and again when looping) at a
// rate and in bursts; particles live `startLifetime` seconds, start with a speed along the
// emission shape, fall with `gravityModifier` times 9.81 m/s^2, scale and tint over their life.
// `stopAction` Disable switches the node off once the system has stopped and its last particle
// has died, which is how pooled effects return to their pool.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };
/// Where particles start and which way they fly: a cone along +Z (from a disc of `shapeRadius`
/// opening by `shapeAngle` degrees), a sphere or the +Z half of one (outwards), a box (along +Z).
enum class ParticleShape { Cone, Sphere, Hemisphere, Box };
template <>
struct EnumNames<ParticleSimulationSpace> {
    static constexpr std::array names{"Local", "World"};
};
template <>
struct EnumNames<ParticleStopAction> {
    static constexpr std::array names{"None", "Disable", "Destroy"};
};
template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array names{"Cone", "Sphere", "Hemisphere", "Box"};
};

struct ParticleBurst {
    /// Seconds after the start of each cycle of the system.
    float time = 0;
    int32_t count = 10;
    /// How many times it fires, `interval` seconds apart.
    int32_t cycles = 1;
    float interval = 0.01f;
    void Fields(FieldVisitor& v);
};

struct Particle {
    Vec3 position;  ///< local or world, per the simulation space
    Vec3 velocity;
    float age;
    float lifetime;
    float size;
    Color color;
};

class ParticleSystem final : public Component {
public:
    // Main module
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0;
    /// Ranges [min, max]; each particle draws its own value.
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{5, 5};
    Vec2 startSize{0.2f, 0.2f};
    Color startColor = Color::White();
    float gravityModifier = 0;
    /// Fraction of velocity lost per second.
    float drag = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int32_t maxParticles = 200;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // Emission
    float rateOverTime = 10;
    PooledVector<ParticleBurst> bursts;
    // Shape
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;
    float shapeRadius = 1;
    Vec3 shapeBoxSize{1, 1, 1};
    // Over lifetime: multipliers from birth to death.
    Vec2 sizeOverLifetime{1, 1};
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    /// "Particle" shader; null draws soft white dots.
    AssetRef<Material> material;

    /// Restarts the system from its first cycle (with its child systems).
    void Play(bool withChildren = true);
    /// Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// From Play until it has stopped (end of a non-looping duration or Stop) and is empty.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    /// Playing or still holding particles (children included when asked).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return int(particles_.size()); }
    std::span<const Particle> Particles() const { return particles_; }
    /// Seconds into the current cycle.
    float SystemTime() const { return time_; }
    /// A particle's size and colour at its present age.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    /// Advances by `dt` seconds (the frame does it; tests and tools may step by hand).
    void Simulate(float dt);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Restart();
    void EmitOne();
    float Random01();

    // Pooled, like the bursts: hit effects are made from templates all through play.
    PooledVector<Particle> particles_;
    PooledVector<int32_t> burstFired_;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool stopActionPending_ = false;
    uint64_t random_ = 0;
};
