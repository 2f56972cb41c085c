/*
 * Drives the scene's light, backdrop and effect pool inside a bare World and checks the state they
 * leave behind. Each test wires its components by hand through their fields, calls them, then
 * reads the light, render settings, material or pooled nodes back. Timed fades advance only while
 * Frames runs the world, so what a call does at once is checked before any frame and the rest
 * after a counted batch. The A/B choices are static fields that outlive a test, so one that is
 * switched for a single call is set again right after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "game/flow/effect_manager.h"
#include "game/flow/scene_setting.h"
#include "game/progress/ab_test_material_changer.h"
#include "game/progress/ab_tests.h"
#include "tests/game/flow/game_test_world.h"

class SceneAndEffects : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        // Assigned after the base set-up, so each test body starts with an empty World and creates
        // every node it needs.
        world = std::make_unique<World>();
    }
};

TEST_F(SceneAndEffects, LightFadesAtOnceOrOverTime) {
    SceneSetting* scene = world->CreateNode("Scene")->AddComponent<SceneSetting>();
    Light* light = world->CreateNode("Sun")->AddComponent<Light>();
    Skybox* sky = world->CreateNode("Camera")->AddComponent<Skybox>();
    sky->material.Set(std::make_shared<Material>("Sky", "Sky"));
    scene->directionalLight = light;
    scene->skybox = sky;
    RenderSettings& render = RenderSettings::Of(*world);

    // The last argument picks the immediate form: no frame runs before the checks, so even the
    // 0.001 s duration is never waited for. The first argument gives the direction, false towards
    // 0 and true towards 1.
    scene->FadeLightIntensity(false, 0.001f, true);
    EXPECT_EQ(light->intensity, 0.0f);
    EXPECT_FLOAT_EQ(render.ambientIntensity, 1.2f);
    const Color tint = sky->material->GetColor("_Tint");
    // 0xA1 is 161, so red is about 0.631 although the light itself has just gone to 0. The timed
    // fade-out further down leaves 0x44 instead, which tells the two forms apart.
    EXPECT_NEAR(tint.r, 0xA1 / 255.0f, 1e-6f) << "the immediate form always lights the backdrop";
    EXPECT_NEAR(tint.a, 152 / 255.0f, 1e-6f);

    scene->FadeLightIntensity(true, 0.5f, false);
    // 15 frames of 0.02 s are 0.3 s of a 0.5 s fade, so the intensity must lie strictly between
    // its ends whatever the easing.
    Frames(15, 0.02);
    EXPECT_GT(light->intensity, 0.0f);
    EXPECT_LT(light->intensity, 1.0f);
    // A new fade replaces the running one instead of fighting it.
    scene->FadeLightIntensity(false, 0.2f, false);
    // Read before any frame has run, so a timed fade sets the tint when it is called and only the
    // light takes time.
    EXPECT_NEAR(sky->material->GetColor("_Tint").r, 0x44 / 255.0f, 1e-6f);
    // 0.6 s outlasts the new 0.2 s fade and the 0.2 s the old one had left. An old fade still
    // running would pull the intensity towards 1, so exactly 0 proves it was replaced.
    Frames(30, 0.02);
    EXPECT_EQ(light->intensity, 0.0f);
    EXPECT_FLOAT_EQ(render.ambientIntensity, 1.2f);

    // The older colour-effect versions leave the ambient light and the backdrop alone.
    AbTests::ColorEffectUpdate = "v027_update_new";
    // The immediate form is finished when it returns, so the version can be switched back on the
    // next line without affecting the result.
    scene->FadeLightIntensity(true, 0, true);
    AbTests::ColorEffectUpdate = "v028_update_new2";
    EXPECT_EQ(light->intensity, 1.0f);
    EXPECT_FLOAT_EQ(render.ambientIntensity, 1.2f);
}

TEST_F(SceneAndEffects, BackdropsByIndex) {
    SceneSetting* scene = world->CreateNode("Scene")->AddComponent<SceneSetting>();
    Skybox* sky = world->CreateNode("Camera")->AddComponent<Skybox>();
    scene->skybox = sky;
    for (const char* name : {"A", "B", "C"})
        scene->skyBoxMaterials.emplace_back(std::make_shared<Material>(name, "Sky"));
    scene->challengeMaterial.Set(std::make_shared<Material>("Challenge", "Sky"));
    // Indices wrap around the three backdrops: 4 leaves remainder 1, which is "B". For -1 the C++
    // remainder would be negative, yet the expected result is the last entry, "C".
    scene->ChangeColor(4);
    EXPECT_EQ(sky->material->name, "B");
    scene->ChangeColor(-1);
    EXPECT_EQ(sky->material->name, "C");
    // The flag is set even though no material changer was assigned, so it marks the check as done,
    // not that a variant was found.
    EXPECT_TRUE(scene->isABTestApplied);
    scene->Challenge();
    EXPECT_EQ(sky->material->name, "Challenge");
    scene->FadeLightIntensity(true, 0, true);  // no light set: nothing to fade, nothing breaks
}

TEST_F(SceneAndEffects, TheAssignedColourVariantsBackdropsReplaceTheListOnce) {
    SceneSetting* scene = world->CreateNode("Scene")->AddComponent<SceneSetting>();
    Skybox* sky = world->CreateNode("Camera")->AddComponent<Skybox>();
    scene->skybox = sky;
    scene->skyBoxMaterials.emplace_back(std::make_shared<Material>("Plain", "Sky"));
    ABTestMaterialChanger* changer = world->CreateNode("Variants")->AddComponent<ABTestMaterialChanger>();
    MaterialSet colourful;
    colourful.colorType = ColorTest::LotsOfColors;
    colourful.materialList.emplace_back(std::make_shared<Material>("Rainbow", "Sky"));
    colourful.materialList.emplace_back(std::make_shared<Material>("Sunset", "Sky"));
    // push_back copies the set, so its type and materials have to be filled in before this line.
    changer->materialSetList.push_back(colourful);
    scene->abTestMaterialChanger = changer;

    // The variant is on for the first ChangeColor only. Index 1 must give "Sunset": had the set
    // been appended after "Plain" instead of replacing it, index 1 would be "Rainbow".
    AbTests::Color = ColorTest::LotsOfColors;
    scene->ChangeColor(1);
    AbTests::Color = ColorTest::Original;
    EXPECT_EQ(sky->material->name, "Sunset");
    // 2 wraps to 0 in the two-entry variant list. A return to the plain list would show "Plain"
    // here.
    scene->ChangeColor(2);
    EXPECT_EQ(sky->material->name, "Rainbow") << "applied once; the variant list stays";
}

TEST_F(SceneAndEffects, EffectPoolReusesSwitchedOffInstances) {
    // The inner name differs from the file name on purpose: spawned nodes must be called
    // "HitEffect_A", so the pool is keyed by the asset path's last part.
    WriteAsset("Effects/HitEffect_A.json", R"({"name": "Spark"})");
    WriteAsset("Effects/CompleteParticle.json", R"({"name": "Confetti"})");
    EffectManager* effects = world->CreateNode("Effects")->AddComponent<EffectManager>();
    for (const char* path : {"Effects/HitEffect_A", "Effects/CompleteParticle"}) {
        effects->prefabs.emplace_back();
        effects->prefabs.back().Load(path);
    }
    effects->Init();
    effects->Reserve("HitEffect_A", 15);
    // A name without a prefab is ignored, so the child count stays at the 15 reserved before.
    effects->Reserve("Nope", 3);
    EXPECT_EQ(effects->node()->ChildCount(), 15u);

    Node* first = nullptr;
    // Nothing is switched off inside the loop, so 15 spawns use up the reserve and the last has to
    // create a new instance.
    for (int i = 0; i < 16; ++i) {
        Node* spawned = effects->SetWorld("HitEffect_A", Vec3(float(i), 0, 0));
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->Name(), "HitEffect_A");
        EXPECT_TRUE(spawned->ActiveSelf());
        if (!first) first = spawned;
    }
    EXPECT_EQ(effects->node()->ChildCount(), 16u) << "the 16th spawn grew the pool";
    // Switching a node off is all it takes to give it back; there is no separate release call.
    first->SetActive(false);
    EXPECT_EQ(effects->SetWorld("HitEffect_A", Vec3(0, 5, 0)), first) << "a switched-off instance is reused";
    EXPECT_EQ(first->Position(), Vec3(0, 5, 0));
    EXPECT_EQ(effects->node()->ChildCount(), 16u);

    EXPECT_NE(effects->SetWorld("CompleteParticle", Vec3(0)), nullptr) << "not reserved: made on first use";
    EXPECT_EQ(effects->SetWorld("Unknown", Vec3(0)), nullptr);
}
