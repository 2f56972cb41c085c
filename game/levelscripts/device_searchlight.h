#pragma once
// Search lights that follow the player's aim, and the manager that hands their spots to the
// materials of the lit bodies.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/levelscripts/device_visual_targets.h"

class Renderer;

class SearchLight : public Component {
public:
    void Fields(FieldVisitor& v) override;

    /// Turns and scales the light towards the aim; `isJump` turns it there at once.
    void UpdateStates(bool isJump);
    void Initialize() { UpdateStates(true); }

    Vec3 Position() const;
    Vec3 Forward() const;

    Ref<Renderer> spotLightConeEffectRenderer;
    Ref<Node> rotationAnchor;
    Ref<Node> scaleAnchor;
    Ref<Node> spotBottomAnchor;
    bool lookRagdollPartsEnabled = false;
    float rotationSlerpRate = 0.1f;
    float minDistanceForAutoScale = 1;
    float coneCos = 0.94f;
    float penumbraCos = 0.97f;
    Color spotLightColor = Color::White();
    float spotLightIntensity = 1;

private:
    bool coneMaterialOwned_ = false;
};

class SearchLightVisualManager : public VisualEffectTargets {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<SearchLight>> searchLights;

private:
    void ApplySpots();
};
