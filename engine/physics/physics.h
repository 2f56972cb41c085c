#pragma once
// Scene queries, the layer collision matrix and world settings. The queries act on the physics of
// World::Current(); masks are bit sets of layers (bit L = layer L).
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

class Collider;
class Rigidbody;
class Node;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vec3 point{0.0f};
    /// Surface normal at the hit, pointing out of the hit collider.
    Vec3 normal{0.0f};
    /// From the ray's origin to the hit (for sphere casts: how far the sphere travelled).
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    /// The hit body's node, or the collider's node when it has no body.
    Ref<Node> node;
    /// Texture coordinate of the hit on a mesh collider that has a surface; (0, 0) otherwise.
    Vec2 textureCoord{0.0f};
};

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Gravity of the current world's physics, default (0, -9.81, 0).
    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
    /// Whether queries asked with UseGlobal report triggers (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// The current world's 32 x 32 layer collision matrix (symmetric; all pairs collide in a new
    /// world). Each world keeps its own (PhysicsWorld).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Layers that collide with `layer`.
    static uint32_t GetLayerCollisionMask(int layer);
    /// Every pair collides again.
    static void ResetLayerCollisionMatrix();

    /// Stops (or restarts) contacts between two colliders, whatever their layers.
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    static bool GetIgnoreCollision(Collider* collider1, Collider* collider2);

    /// First hit along the ray; `direction` need not be unit length.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray crosses, nearest first, one hit per collider.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// RaycastAll into the caller's buffer (the nearest hits that fit); returns how many were written.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Infinity,
                               uint32_t layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Sweeps a sphere along the ray; colliders already overlapping the start sphere are not reported.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        const Ray& ray, float radius, float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                  float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Colliders touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(
        Vec3 position, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(Vec3 position, float radius, std::span<Collider*> results,
                                     uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Pushes node poses changed since the last step into the bodies now (the step does it anyway).
    static void SyncTransforms();
};
