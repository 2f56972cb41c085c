#pragma once
// What a World has to draw: the enabled cameras, lights, renderers, particle systems and trails
// (each registers itself while enabled and active), and the screen-space overlays (UI draw lists)
// drawn over the 3D scene. The GPU backend reads it every frame; headless nothing does.
#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/world.h"

class Camera;
class Light;
class Renderer;
class ParticleSystem;
class TrailRenderer;
struct UiDrawList;

class RenderScene final : public WorldSystem {
public:
    // Hit effects switch their particle systems on mid-play, many at once in a crowd.
    explicit RenderScene(World&) { particles_.reserve(512); }
    static RenderScene& Of(World& world) { return world.System<RenderScene>(); }

    std::span<Camera* const> Cameras() const { return cameras_; }
    std::span<Light* const> Lights() const { return lights_; }
    std::span<Renderer* const> Renderers() const { return renderers_; }
    std::span<ParticleSystem* const> ParticleSystems() const { return particles_; }
    std::span<TrailRenderer* const> Trails() const { return trails_; }

    /// The first enabled camera tagged "MainCamera", or null.
    Camera* MainCamera() const;

    struct Overlay {
        const UiDrawList* list;
        int order;
        std::function<void()> refresh;  ///< fills `list`; may be empty
    };
    /// Draws `list` over the 3D scene every frame until removed; lower `order` first. The list is
    /// read during the Render phase: fill it before (a Render subscriber with order < 0 or earlier),
    /// or give `refresh`, which the backend calls just before it draws (headless nobody does).
    void AddOverlay(const UiDrawList* list, int order = 0, std::function<void()> refresh = {});
    void RemoveOverlay(const UiDrawList* list);
    std::span<const Overlay> Overlays() const { return overlays_; }
    /// Lets every overlay fill its list; the backend calls it before drawing them.
    void RefreshOverlays() const;

    // Called by the components from OnEnable / OnDisable.
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l) { Erase(lights_, l); }
    void Add(Renderer* r) { renderers_.push_back(r); }
    void Remove(Renderer* r) { Erase(renderers_, r); }
    void Add(ParticleSystem* p) { particles_.push_back(p); }
    void Remove(ParticleSystem* p) { Erase(particles_, p); }
    void Add(TrailRenderer* t) { trails_.push_back(t); }
    void Remove(TrailRenderer* t) { Erase(trails_, t); }

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    std::vector<Overlay> overlays_;
};
