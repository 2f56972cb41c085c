/*
 * Simulates particles on the CPU. LateUpdate drives Simulate, which first emits from the rate and
 * the bursts, then ages and moves every particle, and last runs the stop action. `emitting_` says
 * new particles are still being made, while `playing_` stays true after a natural end until the
 * last one dies. Restart resets all of this state; Stop ends emission but leaves the stop action
 * to a later Simulate.
 */
#include "engine/render/particle_system.h"

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_scene.h"

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleBurst::Fields(FieldVisitor& v) {
    v("time", time);
    v("count", count);
    v("cycles", cycles);
    v("interval", interval);
}

void ParticleSystem::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("drag", drag);
    v("simulationSpace", simulationSpace);
    v("maxParticles", maxParticles);
    v("useUnscaledTime", useUnscaledTime);
    v("stopAction", stopAction);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("shapeAngle", shapeAngle);
    v("shapeRadius", shapeRadius);
    v("shapeBoxSize", shapeBoxSize);
    v("sizeOverLifetime", sizeOverLifetime);
    v("colorOverLifetimeStart", colorOverLifetimeStart);
    v("colorOverLifetimeEnd", colorOverLifetimeEnd);
    v("material", material);
}

void ParticleSystem::Awake() {
    // Own stream, seeded from the global one, so a seeded run repeats its effects.
    random_ = Random::NextU64() | 1;
    // A negative maximum would turn into a huge size_t, hence the clamp.
    particles_.reserve(size_t(std::max(0, maxParticles)));
}

void ParticleSystem::OnEnable() {
    RenderScene::Of(world()).Add(this);
    if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
    RenderScene::Of(world()).Remove(this);
    particles_.clear();
    // Clearing the pending flag as well keeps a disabled system from running its stop action
    // later.
    playing_ = emitting_ = stopActionPending_ = false;
}

void ParticleSystem::LateUpdate() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Restart() {
    particles_.clear();
    if (particles_.capacity() < size_t(std::max(0, maxParticles))) particles_.reserve(size_t(maxParticles));
    // One counter per burst, holding how many of its cycles have fired in the current loop.
    burstFired_.assign(bursts.size(), 0);
    time_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
    emitDebt_ = 0;
    playing_ = emitting_ = true;
    stopActionPending_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    Restart();
    if (withChildren)
        for (ParticleSystem* child : node()->GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    // Must read `playing_` before it is cleared: stopping a system that is already stopped does
    // not schedule the action a second time.
    if (playing_) stopActionPending_ = true;
    playing_ = emitting_ = false;
    if (clear) particles_.clear();
    if (withChildren)
        for (ParticleSystem* child : node()->GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* child : node()->GetComponentsInChildren<ParticleSystem>())
            if (child != this) child->Clear(false);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (withChildren)
        for (ParticleSystem* child : node()->GetComponentsInChildren<ParticleSystem>())
            if (child != this && child->IsAlive(false)) return true;
    return false;
}

float ParticleSystem::Random01() {
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
    // round up to 1.
    return float((random_ * 0x2545F4914F6CDD1DULL) >> 40) / float(1 << 24);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are dropped, not queued.
    if (int(particles_.size()) >= maxParticles) return;
    auto range = [&](Vec2 r) { return r.x + (r.y - r.x) * Random01(); };
    auto unitVector = [&] {
        // A uniform height z with a uniform angle spreads directions evenly over the sphere. The
        // max guards the square root against a slightly negative rounding result.
        const float z = Random01() * 2 - 1, a = Random01() * 2 * Math::Pi,
                    r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vec3(r * std::cos(a), r * std::sin(a), z);
    };
    Vec3 position(0.0f), direction(0, 0, 1);
    switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the area.
            const float a = Random01() * 2 * Math::Pi, r = shapeRadius * std::sqrt(Random01());
            const Vec2 disc(std::cos(a), std::sin(a));
            position = Vec3(disc * r, 0.0f);
            // The spread grows towards the rim, as from a cone's apex behind the disc.
            const float spread = std::tan(Math::Clamp(shapeAngle, 0.0f, 89.0f) * Math::Deg2Rad);
            // With no radius there is no rim to measure against, so a random value fills the cone
            // instead. At 45 degrees a particle on the rim leaves at 45 degrees, one halfway out
            // at about 27.
            const float rim = shapeRadius > 0 ? r / shapeRadius : Random01();
            direction = Math::Normalized(Vec3(disc * spread * rim, 1.0f));
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            direction = unitVector();
            if (shape == ParticleShape::Hemisphere) direction.z = std::fabs(direction.z);
            // The cube root does for volume what the square root does for the disc: a draw of
            // 0.125 gives half the radius.
            position = direction * shapeRadius * std::cbrt(Random01());
            break;
        case ParticleShape::Box:
            position = (Vec3(Random01(), Random01(), Random01()) - 0.5f) * shapeBoxSize;
            break;
    }
    Particle p;
    p.velocity = direction * range(startSpeed);
    p.position = position;
    // World particles are converted once, at birth, so later movement of the node leaves them
    // behind; otherwise they stay in the node's space.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = node()->TransformPoint(position);
        p.velocity = node()->TransformDirection(p.velocity);
    }
    p.age = 0;
    // The minimum keeps age / lifetime free of a division by zero.
    p.lifetime = std::max(1e-3f, range(startLifetime));
    p.size = range(startSize);
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Bursts may be configured after the system started (code adding it to an active node).
    if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), 0);
    if (emitting_) {
        float remaining = dt;
        // The start delay uses up frame time first: with 0.2 left and dt = 0.5, emission runs for
        // the remaining 0.3.
        const float d = std::min(delayLeft_, remaining);
        delayLeft_ -= d;
        remaining -= d;
        // The lower limit keeps the loop below advancing when `duration` is zero or negative.
        const float cycle = std::max(0.01f, duration);
        while (emitting_ && delayLeft_ <= 0 && remaining > 0) {
            // Steps end at the cycle boundary, so one long frame can run through several loops.
            const float step = std::min(remaining, cycle - time_);
            // Carries the fraction between steps: at rate 10 a step of 0.25 owes 2.5, emits 2 and
            // keeps 0.5, and the next such step emits 3.
            emitDebt_ += std::max(0.0f, rateOverTime) * step;
            const int n = int(emitDebt_);
            emitDebt_ -= float(n);
            Emit(n);
            for (size_t i = 0; i < bursts.size() && i < burstFired_.size(); ++i) {
                const ParticleBurst& b = bursts[i];
                // Catches up on every firing due by the end of the step. Time 1, interval 0.5 and
                // 3 cycles fire at 1, 1.5 and 2; an interval of 0 fires them all together.
                while (burstFired_[i] < b.cycles && b.time + burstFired_[i] * b.interval <= time_ + step) {
                    Emit(b.count);
                    ++burstFired_[i];
                }
            }
            time_ += step;
            remaining -= step;
            if (time_ >= cycle) {
                if (looping) {
                    time_ = 0;
                    std::fill(burstFired_.begin(), burstFired_.end(), 0);
                } else {
                    // Ends emission only; living particles play out before the stop action runs.
                    emitting_ = false;
                    stopActionPending_ = true;
                }
            }
        }
    }

    const Vec3 worldGravity(0, -kGravity * gravityModifier, 0);
    // Local particles need gravity in the node's axes, so that they still fall straight down in
    // the world when the node is rotated.
    const Vec3 gravity = simulationSpace == ParticleSimulationSpace::World
                             ? worldGravity
                             : node()->InverseTransformDirection(worldGravity);
    // Stays above 0 for any step, so strong drag slows a particle without reversing it: drag 2
    // with dt 0.5 halves the velocity.
    const float damping = 1.0f / (1.0f + std::max(0.0f, drag) * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle, so order is not kept. `i` stays put because
            // the moved particle has not been updated yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
        ++i;
    }

    // Runs last because the action may disable or destroy the node. The flags are cleared first,
    // so it fires once per stop.
    if (!emitting_ && particles_.empty() && stopActionPending_) {
        stopActionPending_ = false;
        playing_ = false;
        if (stopAction == ParticleStopAction::Disable)
            node()->SetActive(false);
        else if (stopAction == ParticleStopAction::Destroy)
            world().Destroy(node());
    }
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // Expired particles are removed in Simulate, so t stays below 1 here. With size 2 and a range
    // from 1 to 0, a particle at half its life has size 1.
    const float t = p.age / p.lifetime;
    return p.size * Math::LerpUnclamped(sizeOverLifetime.x, sizeOverLifetime.y, t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, p.age / p.lifetime);
}
