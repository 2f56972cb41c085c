// Light and material effects: the sun and the ambient light put back when their scripts go, the
// rainbow's wheel, the painted wall's texels and the screen tint's colours.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "game/enemies/enemy_eye_renderers_cache.h"
#include "game/levelscripts/device_matrix_effect.h"
#include "game/levelscripts/light_day_and_switch.h"
#include "game/levelscripts/light_hit_paint.h"
#include "game/levelscripts/light_rainbow.h"
#include "game/player/hand.h"
#include "game/player/hand_material_replacer.h"
#include "tests/game/enemies/enemy_test_world.h"

namespace {
// Checks scripts that change lights, ambient settings and materials, both for the values they set
// and for what they leave behind. Each test builds its scene, steps the world so the script starts
// and applies itself, then reads the light, the settings or the material a renderer really draws.
// Scripts that alter shared scene state are also destroyed, to see the earlier values return. The
// painted wall adds its own fixture, which feeds made-up hits to the script and reads single
// texels of its mask.
class LightEffects : public EnemyTestWorld {
protected:
    // Intensity 0.7 and this blue match none of the day presets, so a restored sun cannot be
    // confused with one a script has just dressed.
    Light* Sun(const char* name = "Sun") {
        auto* light = world->CreateNode(name)->AddComponent<Light>();
        light->intensity = 0.7f;
        light->color = {0.2f, 0.3f, 0.9f, 1};
        return light;
    }
    // Alpha is not compared, which is why expected colours can be given by three components.
    static void ExpectColor(Color actual, Color expected, const std::string& what) {
        EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
        EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
        EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    }
};

TEST_F(LightEffects, DaySetterDressesTheSunForItsTimeAndRestoresItWhenDestroyed) {
    const struct {
        DayTime time;
        float intensity;
        Color color;
    } cases[] = {{DayTime::Morning, 1, {1, 0.8f, 0.6f}},
                 {DayTime::Noon, 1.5f, Color::White()},
                 {DayTime::Evening, 1, {1, 0.8f, 0.6f}},
                 {DayTime::Night, 0, Color::Black()}};
    // One sun serves all four cases, so a value that was not put back would carry over into the
    // next setter's starting state.
    Light* sun = Sun();
    for (const auto& c : cases) {
        const std::string what = "time " + std::to_string(int(c.time));
        auto* setter = world->CreateNode("Day")->AddComponent<DaySetter>();
        setter->dayTime = c.time;
        setter->sunLight = sun;
        Steps(1);
        EXPECT_FLOAT_EQ(sun->intensity, c.intensity) << what;
        ExpectColor(sun->color, c.color, what);
        // Destroying the node is followed by a step, by the end of which the script must have put
        // the sun back.
        world->Destroy(setter->node());
        Steps(1);
        EXPECT_FLOAT_EQ(sun->intensity, 0.7f) << what;
        ExpectColor(sun->color, {0.2f, 0.3f, 0.9f}, what);
    }
}

TEST_F(LightEffects, LightSwitcherTurnsTheNightOnAndOffAndRestoresTheDayWhenDestroyed) {
    // The switcher is never handed a light, so this node name is its only link to the lamp.
    Light* lamp = Sun(LightSwitcher::kLightName);
    RenderSettings& settings = RenderSettings::Of(*world);
    settings.ambientIntensity = 0.8f;
    settings.reflectionIntensity = 0.6f;
    settings.ambientSkyColor = {0.4f, 0.5f, 0.6f, 1};
    auto lit = [&](bool on, const std::string& what) {
        EXPECT_EQ(lamp->node()->ActiveSelf(), on) << what;
        EXPECT_FLOAT_EQ(settings.ambientIntensity, on ? 0.8f : 0.0f) << what;
        EXPECT_FLOAT_EQ(settings.reflectionIntensity, on ? 0.6f : 0.0f) << what;
        ExpectColor(settings.ambientSkyColor, on ? Color{0.4f, 0.5f, 0.6f} : Color::Black(), what);
    };
    auto* day = world->CreateNode("Day")->AddComponent<LightSwitcher>();
    Steps(1);
    lit(true, "by day it starts on");
    world->Destroy(day->node());
    Steps(1);

    // The second switcher starts from whatever the first one left, so this also shows that the
    // daytime script did no lasting change.
    auto* night = world->CreateNode("Night")->AddComponent<LightSwitcher>();
    night->night = true;
    Steps(1);
    lit(false, "at night it starts off");
    // No step runs between the call and the check: switching has to take effect at once.
    night->SetOn();
    lit(true, "switched on");
    night->SetOff();
    lit(false, "switched off again");
    // Destroyed while the lights are off, so the day's values must come from what the script
    // remembered.
    world->Destroy(night->node());
    Steps(1);
    lit(true, "put back when destroyed");
}

TEST_F(LightEffects, RainbowTurnsEveryMaterialRoundTheWheelWithTime) {
    // The hue is seconds x speed, keeping only the fraction. At speed 0.1, 2.5 s gives 0.25, a
    // yellow-green, 5 s gives 0.5, cyan, and 12.5 s gives 1.25, which wraps back to 0.25.
    const struct {
        double seconds;
        Color color;
    } wheel[] = {{0, {1, 0, 0}}, {2.5, {0.5f, 1, 0}}, {5, {0, 1, 1}}, {10, {1, 0, 0}}, {12.5, {0.5f, 1, 0}}};
    for (const auto& w : wheel)
        ExpectColor(Rainbow::ColorAt(w.seconds, 0.1f), w.color, std::to_string(w.seconds));

    Node* arch = world->CreateNode("Arch");
    auto shared = std::make_shared<Material>("Paint");
    // Both slots hold the same material, so the test can tell a change to what the renderer draws
    // from a change to the asset itself.
    arch->AddComponent<MeshRenderer>()->SetSharedMaterials({shared, shared});
    arch->AddComponent<Rainbow>()->speed = 0.5f;
    Steps(25);  // half a second: a quarter of the wheel
    auto* renderer = arch->GetComponent<MeshRenderer>();
    for (size_t slot = 0; slot < 2; ++slot)
        ExpectColor(renderer->DrawnMaterial(slot)->color(), Rainbow::ColorAt(Time::SinceStart(), 0.5f),
                    "slot");
    EXPECT_LT(renderer->DrawnMaterial(0)->color().b, 0.5f) << "past red, towards green";
    EXPECT_EQ(shared->color(), Color::White()) << "the shared asset is left alone";
}

class PaintedWall : public LightEffects {
protected:
    /// A 4 x 4 wall at the origin facing -Z, its mask 16 texels a side.
    MultiHitColorOnHit* Wall() {
        Node* n = world->CreateNode("Wall");
        // The node stays off until the materials, resolution and radius are set, so the script
        // starts with them in place.
        n->SetActive(false);
        // A depth of 0.2 puts the front face at z = -0.1, which is where the hits below are
        // placed.
        n->SetLocalScale({4, 4, 0.2f});
        n->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        n->AddComponent<MeshRenderer>()->SetSharedMaterial(wallMaterial);
        n->AddComponent<MeshCollider>();
        auto* paint = n->AddComponent<MultiHitColorOnHit>();
        // The script gets the same material the renderer uses, so the tests can read the mask and
        // colours back through wallMaterial.
        paint->objectMaterial.Set(wallMaterial);
        paint->mat_R.Set(Material("Red").Clone());
        paint->mat_R->SetColor({0.9f, 0.1f, 0.1f, 1});
        paint->mat_B.Set(Material("Blue").Clone());
        // Sixteen texels across four units make four texels to the unit. The radius on the next
        // line is counted in texels, not units.
        paint->textureResolution = 16;
        paint->radius = 1;
        n->SetActive(true);
        return paint;
    }
    /// A hit at a point of the wall's front by something drawn with a material of that name.
    Collision HitBy(const std::string& materialName, Vec3 at) {
        // The thrower carries only a renderer, because its material's name is what decides the
        // paint.
        Node* thrower = world->CreateNode("Thrower");
        thrower->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(materialName));
        Collision c;
        c.node = thrower;
        ContactPoint contact;
        contact.point = at;
        c.contacts.push_back(contact);
        return c;
    }
    /// The mask texel at (x, y), counted from the bottom left.
    static Color Texel(const Texture& t, int x, int y) {
        // Rows are stored from the top with four bytes a texel, so y is flipped. On the 16 x 16
        // mask, texel (12, 4) is in row 11 and starts at byte (11 x 16 + 12) x 4 = 752.
        const uint8_t* p = &t.pixels[(size_t(t.height - 1 - y) * size_t(t.width) + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    std::shared_ptr<Material> wallMaterial = std::make_shared<Material>("Wall");
};

TEST_F(PaintedWall, HitsPaintTheMaskOfTheirMaterialWhereTheyStrikeTheFront) {
    MultiHitColorOnHit* wall = Wall();
    Steps(1);
    ASSERT_TRUE(wall->HitTexture());
    const Texture& mask = *wall->HitTexture();
    EXPECT_EQ(wallMaterial->GetTexture("_HitTexture").get(), &mask);
    ExpectColor(wallMaterial->GetColor("_R_COLOR"), {0.9f, 0.1f, 0.1f}, "the red colour comes from mat_R");
    EXPECT_EQ(Texel(mask, 0, 0), Color::Black()) << "cleared to opaque black";

    // (1, -1) on the front is texture coordinate (0.75, 0.25): texel (12, 4).
    wall->OnCollisionEnter(HitBy("Red (Instance)", {1, -1, -0.1f}));
    // The "(Instance)" suffix on the thrower's material must not stop it from counting as red.
    EXPECT_EQ(Texel(mask, 12, 4), Color::Red());
    EXPECT_EQ(Texel(mask, 13, 4), Color::Red());
    EXPECT_EQ(Texel(mask, 12, 5), Color::Red());
    // One step along both axes is about 1.41 texels from the centre, beyond the radius of 1.
    EXPECT_EQ(Texel(mask, 13, 5), Color::Black()) << "outside the disc";
    wall->OnCollisionEnter(HitBy("Blue", {-1, 1, -0.1f}));
    // The point (-1, 1) is (0.25, 0.75) in texture coordinates, and times 16 that is texel (4,
    // 12).
    EXPECT_EQ(Texel(mask, 4, 12), Color::Blue());
    // This strikes the spot painted red above, so it also shows that a later hit replaces the
    // earlier colour.
    wall->OnCollisionEnter(HitBy("Stone", {1, -1, -0.1f}));
    EXPECT_EQ(Texel(mask, 12, 4), Color::Clear()) << "anything else paints the neutral mask";

    // Beside the wall the ray finds no texel: nothing changes.
    const uint32_t revision = mask.revision;
    // The wall ends at x = 2, so x = 6 is well clear of it. An unchanged revision shows the
    // texture was not even marked as altered.
    wall->OnCollisionEnter(HitBy("Red", {6, 0, -0.1f}));
    EXPECT_EQ(mask.revision, revision);
}

TEST_F(PaintedWall, DiscsAreCutOffAtTheTextureEdges) {
    Texture t;
    t.width = t.height = 8;
    t.pixels.assign(8 * 8 * 4, 0);
    // A whole disc of radius 2 has rows of 1, 3, 5, 3 and 1 texels, 13 in all. At the left edge
    // the columns of 5, 3 and 1 remain, 9, and in a corner 3 + 2 + 1 = 6. A coordinate of 0.999
    // falls in texel 7, the last one.
    const struct {
        Vec2 uv;
        int painted;
    } cases[] = {{{0.5f, 0.5f}, 13}, {{0, 0.5f}, 9}, {{0.999f, 0.999f}, 6}, {{0, 0}, 6}};
    for (const auto& c : cases) {
        // Wiped before each case, or discs from earlier cases would be counted again.
        std::fill(t.pixels.begin(), t.pixels.end(), 0);
        MultiHitColorOnHit::PaintDisc(t, c.uv, 2, Color::Green());
        int painted = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) painted += Texel(t, x, y) == Color::Green();
        EXPECT_EQ(painted, c.painted) << c.uv.x << ", " << c.uv.y;
    }
}

TEST_F(LightEffects, MatrixTintReachesBodiesEyesTheHandAndListedRenderersInItsColour) {
    Enemy* e = SpawnEnemy(Vec3(0, 0, 5));
    Node* head = e->node()->Find("Hips/Spine/Chest/Head");
    auto* eyes = e->node()->AddComponent<EnemyEyeRenderersCache>();
    eyes->leftEyeWhiteRenderer = head->Find("LeftEye")->GetComponent<Renderer>();
    eyes->rightEyeWhiteRenderer = head->Find("RightEye")->GetComponent<Renderer>();
    Node* sign = world->CreateNode("Sign");
    auto shared = std::make_shared<Material>("Sign");
    sign->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);

    // A hand built of mesh parts: its arm and a palm.
    Node* handNode = world->CreateNode("Hand");
    handNode->AddComponent<Hand>();
    // The arm and the palm share the sign's material, so a tint written to the asset would show up
    // on all three.
    for (const char* part : {"Arm", "Palm"})
        world->CreateNode(part, handNode)->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);

    Node* n = world->CreateNode("Matrix");
    n->SetActive(false);
    auto* replacer = n->AddComponent<HandMaterialReplacer>();
    replacer->replaceHandMaterialsEnabled = false;
    auto* matrix = n->AddComponent<MatrixEffectVisualManager>();
    matrix->handMaterialReplacer = replacer;
    // The enemy, its eyes and the sign are listed here, but the hand is not: the effect has to
    // reach its parts by itself.
    matrix->enemies.emplace_back(e);
    matrix->enemyEyeRenderersCaches.emplace_back(eyes);
    matrix->targetMeshRenderers.emplace_back(sign->GetComponent<MeshRenderer>());
    matrix->autoTransitionHSVEnabled = true;
    matrix->transitionInitialHue = 0.25f;
    matrix->transitionHueSpeed = 0.5f;
    n->SetActive(true);
    Steps(1);
    // Taken after the first step, in which the effect starts, so the elapsed time matches the
    // effect's own count.
    const double start = Time::SinceStart();
    Steps(50);  // one second: half a turn on
    const Color expected = matrix->ColorAfter(Time::SinceStart() - start);
    ExpectColor(expected, Color::HSVToRGB(0.75f, 1, 1), "hue 0.25 + 1 s x 0.5");
    std::vector<Renderer*> tinted = {e->mesh.Get(), eyes->LeftEyeWhiteRenderer(),
                                     eyes->RightEyeWhiteRenderer(), sign->GetComponent<MeshRenderer>()};
    for (const char* part : {"Arm", "Palm"})
        tinted.push_back(handNode->Find(part)->GetComponent<MeshRenderer>());
    // Every slot of every renderer is checked, so a tint that reached only the first material
    // would fail.
    for (Renderer* r : tinted)
        for (size_t slot = 0; slot < r->MaterialCount(); ++slot)
            ExpectColor(r->DrawnMaterial(slot)->GetColor("_ScreenColor"), expected, r->node()->Name());
    EXPECT_FALSE(shared->HasProperty("_ScreenColor")) << "the shared asset is left alone";

    // Changed while the effect is running: the switch and the colour must be read again each
    // frame, not just at the start.
    matrix->autoTransitionHSVEnabled = false;
    matrix->screenColor = {0, 1, 0.2f, 1};
    Steps(1);
    ExpectColor(e->mesh->DrawnMaterial(0)->GetColor("_ScreenColor"), {0, 1, 0.2f}, "a fixed colour");
}
}  // namespace
