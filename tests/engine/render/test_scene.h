#pragma once
// The scene both the headless and the GL tests use: a ground plane, a red box, a green sphere and a
// blue capsule under a soft-shadowed sun, seen from a tagged main camera.
#include <memory>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

struct TestScene {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* ground = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* sphere = nullptr;
    MeshRenderer* capsule = nullptr;
};

inline MeshRenderer* AddShape(World& world, const char* name, PrimitiveType type, Vec3 position,
                              Color color) {
    Node* node = world.CreateNode(name);
    node->SetPosition(position);
    node->AddComponent<MeshFilter>()->primitive = type;
    auto* renderer = node->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(name);
    material->SetColor(color);
    material->SetFloat("_Smoothness", 0.3f);
    renderer->SetSharedMaterial(material);
    return renderer;
}

/// A unit box with two shapes: "Raise" lifts its top face by 1, "Widen" pushes its +X face out by 1.
inline std::shared_ptr<Mesh> BoxWithShapes() {
    auto mesh = Mesh::Primitive(PrimitiveType::Box)->Clone();
    BlendShape raise{"Raise", {}, {}}, widen{"Widen", {}, {}};
    for (const Vec3& p : mesh->positions) {
        raise.deltaPositions.push_back(p.y > 0 ? Vec3(0, 1, 0) : Vec3(0.0f));
        widen.deltaPositions.push_back(p.x > 0 ? Vec3(1, 0, 0) : Vec3(0.0f));
    }
    mesh->blendShapes = {raise, widen};
    return mesh;
}

inline TestScene BuildTestScene(World& world) {
    TestScene s;
    Node* cam = world.CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 3.2f, -6.5f});
    cam->LookAt({0, 0.6f, 0});
    s.camera = cam->AddComponent<Camera>();

    Node* sun = world.CreateNode("Directional Light");
    sun->SetEulerAngles({50, 30, 0});
    s.sun = sun->AddComponent<Light>();

    s.ground = AddShape(world, "Ground", PrimitiveType::Plane, {0, 0, 0}, {0.62f, 0.66f, 0.6f, 1});
    s.ground->node()->SetLocalScale({4, 1, 4});
    s.box = AddShape(world, "Box", PrimitiveType::Box, {-1.6f, 0.5f, 0}, {0.9f, 0.15f, 0.12f, 1});
    s.sphere = AddShape(world, "Sphere", PrimitiveType::Sphere, {0, 0.5f, 0}, {0.15f, 0.8f, 0.2f, 1});
    s.capsule = AddShape(world, "Capsule", PrimitiveType::Capsule, {1.6f, 1, 0}, {0.15f, 0.3f, 0.95f, 1});
    return s;
}
