#pragma once
// Crystals that grow out of the ground: one of a cluster grows at start, and every enemy that
// walks into the kill range gets one of its own a moment later.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

class AudioSource;

/// The richer crystal look (sound, aura) belongs to one colour-effect test group only.
bool CrystalEffectsShown();

class CrystalAnimation : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& v) override;

    std::vector<Ref<Node>> crystals;
    Vec3 crystalScale{1.0f};
    float scaleDuration = 0.5f;
    Ease scaleEase = Ease::Flash;
    Ref<AudioSource> audioSource;
    Ref<Node> auraEffect;
};

class CrystalKillRange : public Component {
public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Fields(FieldVisitor& v) override;

    AssetRef<Template> crystal;
    float crystalOffsetY = 0;
    Ref<AudioSource> audioSource;
};
