#pragma once
// Hands the capture camera's picture to enemy materials (shader property "_SceneTexture") every
// frame, and once to a list of other renderers.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class CaptureSceneCamera;
class Enemy;
class Node;
class Renderer;

class AttachSceneTextureToEnemy : public Component {
public:
    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<CaptureSceneCamera> captureSceneCamera;
    Ref<Node> enemiesRoot;
    std::vector<Ref<Renderer>> needsAttachMeshRenderers;
    std::vector<Ref<Enemy>> enemies;
    std::vector<Ref<Renderer>> enemiesSkinnedMeshRenderers;

private:
    void Attach(const std::vector<Ref<Renderer>>& renderers) const;
};
