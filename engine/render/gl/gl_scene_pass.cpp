/*
 * Draws everything one camera sees into a target: opaque meshes, then the sky, then transparent
 * things from far to near. Render sorts each submesh into one of three routes: instanced batches
 * for plain opaque materials, single draws for opaque materials with shader features, and a
 * depth-sorted list for transparent ones, which particles and trails join. The plain lit program
 * gets the camera's uniforms at the start of the pass, and each feature variant gets them when
 * first used in it. Members such as world_ and shadows_ carry the pass's arguments to UseVariant
 * and are set anew by every Render call.
 */
#include "engine/render/gl/gl_scene_pass.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_frustum.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_shadow_pass.h"
#include "engine/render/gl/gl_target.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/skybox.h"
#include "engine/render/trail_renderer.h"

namespace {
// SetCamera uploads arrays of this full length, whatever the number of lights.
constexpr int kMaxLights = 4;
constexpr int kMaxSpots = 4;

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

// Packs smoothness into the fourth component beside the emission, as GlInstance expects. Values
// that differ per instance travel here and so do not split a batch.
GlInstance InstanceOf(const MaterialDrawParams& p, const Mat4& model) {
    return {.model = model,
            .color = p.baseColor,
            .emissionSmoothness = {p.emission.r, p.emission.g, p.emission.b, p.smoothness}};
}
}  // namespace

// The initialiser is positional: the names must stay in the order of the fields in LitUniforms, or
// values go to the wrong uniforms.
GlScenePass::LitUniforms GlScenePass::LitUniformsOf(const GlProgram& p) {
    auto L = [&p](const char* n) { return p.Location(n); };
    return {L("u_viewProj"),     L("u_unlit"),          L("u_ambientSky"), L("u_ambientGround"),
            L("u_reflection"),   L("u_lightCount"),     L("u_lightDir"),   L("u_lightColor"),
            L("u_cameraPos"),    L("u_cameraForward"),  L("u_shadowOn"),   L("u_softShadows"),
            L("u_shadowMatrix"), L("u_cascadeFar"),     L("u_normalBias"), L("u_depthBias"),
            L("u_cascadeCount"), L("u_shadowStrength"), L("u_shadowTexel")};
}

bool GlScenePass::Init(std::string* error) {
    if (!lit_.Build("lit", GlShaders::kLitVertex, GlShaders::kLitFragment, error) ||
        !sky_.Build("sky", GlShaders::kSkyVertex, GlShaders::kSkyFragment, error) || !billboards_.Init(error))
        return false;
    auto L = [](const GlProgram& p, const char* n) { return p.Location(n); };
    litU_ = LitUniformsOf(lit_);
    // Each feature alone now, so a shader fault shows at start; combinations when first drawn.
    for (uint8_t feature : {MaterialDrawParams::Dissolve, MaterialDrawParams::SpotLights,
                            MaterialDrawParams::HitPaint, MaterialDrawParams::ScreenTint})
        if (!BuildVariant(feature, error)) return false;
    skyU_ = {L(sky_, "u_invViewProj"), L(sky_, "u_cameraPos"),    L(sky_, "u_tint"),
             L(sky_, "u_skyColor"),    L(sky_, "u_horizonColor"), L(sky_, "u_groundColor"),
             L(sky_, "u_hasTexture")};
    // Samplers: unit 0 the material's texture, unit 1 the shadow atlas.
    lit_.Use();
    // A program remembers its sampler units, so setting them once after linking is enough. The
    // program has to be in use for that.
    glUniform1i(L(lit_, "u_mainTex"), 0);
    glUniform1i(L(lit_, "u_shadowMap"), 1);
    sky_.Use();
    glUniform1i(L(sky_, "u_mainTex"), 0);
    glUseProgram(0);
    whiteTex_ = GlMakeTexture(1, 1, {255, 255, 255, 255});
    // A core profile draws nothing without a bound vertex array, even when no attribute is read.
    // The sky triangle uses this one.
    glGenVertexArrays(1, &emptyVao_);
    instances_.Create();
    return true;
}

// Builds the lit shader for one combination of feature bits and stores it under that number. The
// feature sources go in front of the common fragment source, so that it sees their definitions.
// Dissolve together with ScreenTint is reported as "lit dissolve tinted".
bool GlScenePass::BuildVariant(uint8_t features, std::string* error) {
    const struct {
        uint8_t feature;
        const char* source;
        const char* name;
    } parts[] = {{MaterialDrawParams::Dissolve, GlShaders::kDissolveDefine, " dissolve"},
                 {MaterialDrawParams::SpotLights, GlShaders::kSpotLightsDefine, " spot-lit"},
                 {MaterialDrawParams::HitPaint, GlHitPaint::kSource, " hit-painted"},
                 {MaterialDrawParams::ScreenTint, GlScreenTint::kSource, " tinted"}};
    std::string fragment, name = "lit";
    for (const auto& part : parts)
        if (features & part.feature) {
            fragment += part.source;
            name += part.name;
        }
    fragment += GlShaders::kLitFragment;
    auto v = std::make_unique<LitVariant>();
    if (!v->program.Build(name.c_str(), GlShaders::kLitVertex, fragment.c_str(), error)) return false;
    const GlProgram& p = v->program;
    auto L = [&p](const char* n) { return p.Location(n); };
    v->u = LitUniformsOf(p);
    // Uniforms that this combination lacks get location -1, which GL ignores when a value is set.
    v->ratio = L("u_ratio");
    v->edgeColor = L("u_edgeColor");
    v->spotCount = L("u_spotCount");
    v->spotPositions = L("u_spotPositions");
    v->spotDirections = L("u_spotDirections");
    v->spotConeCoses = L("u_spotConeCoses");
    v->spotPenumbraCoses = L("u_spotPenumbraCoses");
    v->spotColors = L("u_spotColors");
    v->spotIntensities = L("u_spotIntensities");
    p.Use();
    glUniform1i(L("u_mainTex"), 0);
    glUniform1i(L("u_shadowMap"), 1);
    v->hitPaint.Locate(p);
    v->screenTint.Locate(p);
    // Stored only once complete, so a failed build leaves the entry empty.
    variants_[features] = std::move(v);
    return true;
}

// Returns the variant for these feature bits, building it at first need, or null if it does not
// build. The failure is remembered, so a broken combination is compiled and logged once rather
// than at every draw.
GlScenePass::LitVariant* GlScenePass::Variant(uint8_t features) {
    if (!variants_[features] && !variantFailed_[features]) {
        std::string error;
        if (!BuildVariant(features, &error)) {
            variantFailed_[features] = true;
            Log::Error("GPU renderer: the lit shader with features {} does not build: {}", int(features),
                       error);
        }
    }
    return variants_[features].get();
}

void GlScenePass::Release() {
    lit_.Destroy();
    for (auto& v : variants_) v.reset();
    // Forgetting the failures lets the next Init try every combination again.
    variantFailed_ = {};
    sky_.Destroy();
    billboards_.Release();
    instances_.Destroy();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
    emptyVao_ = whiteTex_ = 0;
}

// Looks for the sky from the most specific place outwards: an enabled Skybox with a material on
// the camera's own node, then the world's settings, then the built-in default.
const Material* GlScenePass::SkyFor(World& world, const Camera& cam) const {
    if (const Skybox* box = cam.GetComponent<Skybox>(); box && box->Enabled() && box->material)
        return box->material.Get();
    const RenderSettings& settings = RenderSettings::Of(world);
    return settings.skybox ? settings.skybox.get() : &defaultSky_;
}

// Puts the program for the material's features in use and sets its material uniforms. Returns the
// locations that BindState must then be given, since they differ from program to program.
const GlScenePass::LitUniforms& GlScenePass::UseVariant(const Material& m) {
    const MaterialDrawParams& p = m.DrawParams();
    LitVariant* found = Variant(p.features);
    // The object is still drawn, only without its special features.
    if (!found) {
        lit_.Use();
        return litU_;
    }
    LitVariant& v = *found;
    v.program.Use();
    // pass_ grows with every Render call, so a variant gets camera, light and shadow uniforms once
    // per camera, however many materials use it.
    if (v.cameraPass != pass_) {
        SetCamera(v.u, *world_, ambientSky_, *shadows_, shadowsOn_);
        v.cameraPass = pass_;
    }
    // These belong to the material and not to the camera, so they are set at every use: two
    // materials may share a variant.
    if (p.Has(MaterialDrawParams::Dissolve)) {
        glUniform1f(v.ratio, p.ratio);
        glUniform3f(v.edgeColor, p.edgeColor.r, p.edgeColor.g, p.edgeColor.b);
    }
    if (p.Has(MaterialDrawParams::HitPaint)) v.hitPaint.Set(p, *resources_, whiteTex_);
    if (p.Has(MaterialDrawParams::ScreenTint)) v.screenTint.Set(p);
    if (p.Has(MaterialDrawParams::SpotLights)) {
        // Missing or short arrays read as no light from that spot.
        auto vectors = [&m](const char* name, GLint location, int count) {
            // All four entries are uploaded every time. The zeros replace what an earlier material
            // left in the same program.
            Vec4 values[kMaxSpots] = {};
            if (const std::vector<Vec4>* a = m.GetVectorArray(name))
                std::copy_n(a->begin(), std::min<size_t>(a->size(), size_t(count)), values);
            glUniform4fv(location, kMaxSpots, glm::value_ptr(values[0]));
        };
        auto floats = [&m](const char* name, GLint location, int count) {
            float values[kMaxSpots] = {};
            if (const std::vector<float>* a = m.GetFloatArray(name))
                std::copy_n(a->begin(), std::min<size_t>(a->size(), size_t(count)), values);
            glUniform1fv(location, kMaxSpots, values);
        };
        // The position array alone decides the number of spots, capped at kMaxSpots: six positions
        // give four spots.
        const int count = int(std::min<size_t>(m.GetVectorArray("_SpotLightPositions")->size(), kMaxSpots));
        glUniform1i(v.spotCount, count);
        vectors("_SpotLightPositions", v.spotPositions, count);
        vectors("_SpotLightDirections", v.spotDirections, count);
        floats("_SpotLightConeCoses", v.spotConeCoses, count);
        floats("_SpotLightPenumbraCoses", v.spotPenumbraCoses, count);
        vectors("_SpotLightColors", v.spotColors, count);
        floats("_SpotLightIntensities", v.spotIntensities, count);
    }
    return v.u;
}

// Sets what a batch key stands for. The program that `u` was taken from must be in use and texture
// unit 0 active.
void GlScenePass::BindState(const LitUniforms& u, const GlBatchKey& key) {
    glUniform1i(u.unlit, key.lit ? 0 : 1);
    // Needs both: shadows were rendered for this camera, and the object accepts them.
    glUniform1i(u.shadowOn, shadowsOn_ && key.receiveShadows ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, key.texture);
    // 0 draws both sides, 1 hides front faces, and any other value hides back faces. Which side is
    // the front follows the glFrontFace call in Render.
    if (key.cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(key.cull == 1 ? GL_FRONT : GL_BACK);
    }
}

void GlScenePass::Render(World& world, GlResources& resources, const Camera& cam, GlTarget& target,
                         bool flipY, const GlShadowPass& shadows, bool shadowsOn, Counts& counts) {
    resources_ = &resources;
    shadowsOn_ = shadowsOn;
    const Mat4 view = cam.WorldToCameraMatrix();
    Mat4 proj = cam.ProjectionMatrix();
    // Render textures are stored top row first like every texture: draw them upside down.
    if (flipY) proj = glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * proj;
    // The flip for render textures makes proj[1][1] negative, so focalScale takes its absolute
    // value. An orthographic camera gets 0.
    view_ = {.viewProj = proj * view,
             .position = cam.node()->Position(),
             .forward = cam.node()->Forward(),
             .right = cam.node()->Right(),
             .up = cam.node()->Up(),
             .focalScale = cam.orthographic ? 0.0f : std::abs(proj[1][1]),
             .nearClip = cam.nearClipPlane};

    target.BindForDrawing();
    // Meshes wind clockwise; the flip of a render texture mirrors that.
    glFrontFace(flipY ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear respects the depth mask, so writing must be on before the depth buffer is cleared
    // below.
    glDepthMask(GL_TRUE);
    const Material* skyMaterial = cam.clearFlags == CameraClearFlags::Skybox ? SkyFor(world, cam) : nullptr;
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        // Both flags keep the colour that is already there. For Skybox, the sky drawn later covers
        // it.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const GlFrustum frustum(view_.viewProj);
    const RenderScene& renderScene = RenderScene::Of(world);
    // The lists are emptied but kept as members, so their storage serves the next camera. Their
    // pointers are meant for this pass only.
    transparent_.clear();
    perMaterial_.clear();
    instances_.Clear();
    // A camera that clears to a plain colour still needs a sky for reflections, even though it
    // draws none.
    const Material* ambientSky = skyMaterial ? skyMaterial : SkyFor(world, cam);
    // Variants take the camera's uniforms when first used in this pass.
    ++pass_;
    // Kept for UseVariant, which may have to call SetCamera at any later point of this pass.
    world_ = &world;
    ambientSky_ = ambientSky;
    shadows_ = &shadows;
    lit_.Use();
    SetCamera(litU_, world, ambientSky, shadows, shadowsOn);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadows.Texture() : 0);
    // Back to unit 0, because uploads and BindState bind to the active unit. On unit 1 they would
    // replace the shadow atlas.
    glActiveTexture(GL_TEXTURE0);

    auto depthOf = [&](Vec3 p) { return (view * Vec4(p, 1.0f)).z; };
    for (const Renderer* r : renderScene.Renderers()) {
        // Each layer is one bit of the mask: layer 3 is drawn only if bit value 8 is set.
        if (!(uint32_t(cam.cullingMask) & (1u << r->node()->Layer()))) continue;
        if (!frustum.Visible(r->WorldBounds())) continue;
        for (size_t i = 0; i < r->PartCount(); ++i) {
            const RenderPart part = r->Part(i);
            const GlMesh* gm = resources.MeshFor(part.mesh);
            if (!gm) continue;
            // The key copies the vertex array and the range out of `gm`, so later MeshFor calls
            // may move the mesh list while the key waits to be drawn.
            for (size_t s = 0; s < gm->submeshes.size(); ++s) {
                // A part with its own material index uses that for all its submeshes. A negative
                // index means submesh 0 takes material 0, submesh 1 takes material 1, and so on.
                const Material* m =
                    r->DrawnMaterial(part.materialIndex >= 0 ? size_t(part.materialIndex) : s);
                if (!m) m = &defaultMaterial_;
                const MaterialDrawParams& p = m->DrawParams();
                const GlBatchKey key{.vao = gm->vao,
                                     .first = gm->submeshes[s].first,
                                     .count = gm->submeshes[s].count,
                                     .texture = resources.TextureName(p.mainTexture, whiteTex_),
                                     .lit = uint8_t(p.lit),
                                     .cull = uint8_t(p.cull),
                                     .receiveShadows = uint8_t(r->receiveShadows)};
                // Transparency is tested first, so a transparent material with features goes to
                // the sorted list. A submesh sorts by the origin of its matrix, not by its nearest
                // point.
                if (p.transparent)
                    transparent_.push_back({depthOf(Vec3(part.localToWorld[3])), Transparent::Submesh, r, key,
                                            InstanceOf(p, part.localToWorld), m});
                else if (p.features)
                    perMaterial_.push_back({key, InstanceOf(p, part.localToWorld), m});
                else
                    instances_.Add(key, InstanceOf(p, part.localToWorld));
            }
        }
    }
    // lit_ is still in use from above, as the gathering loop only uploads and changes no program.
    counts.drawCalls += instances_.Flush([this](const GlBatchKey& key) { BindState(litU_, key); });
    // Drawn one by one: feature values such as the dissolve ratio are uniforms and not part of the
    // batch key, so equal keys may still need different values.
    for (const PerMaterial& d : perMaterial_) {
        BindState(UseVariant(*d.material), d.key);
        instances_.DrawOne(d.key, d.instance);
        ++counts.drawCalls;
    }
    // The sky must come before the transparent items, which blend with the colour behind them.
    if (skyMaterial) {
        DrawSky(*skyMaterial, view, proj);
        ++counts.drawCalls;
    }

    for (const ParticleSystem* ps : renderScene.ParticleSystems()) {
        // Unlike meshes and trails, particle systems are not tested against the frustum.
        if (ps->ParticleCount() == 0 || !(uint32_t(cam.cullingMask) & (1u << ps->node()->Layer()))) continue;
        // A whole system is one item in the order, placed by its node's position. Trails go by the
        // centre of their bounds.
        transparent_.push_back(
            {depthOf(ps->node()->Position()), Transparent::Particles, ps, {}, {}, nullptr});
    }
    for (const TrailRenderer* t : renderScene.Trails()) {
        if (t->Points().empty() || !(uint32_t(cam.cullingMask) & (1u << t->node()->Layer()))) continue;
        if (!frustum.Visible(t->WorldBounds())) continue;
        transparent_.push_back({depthOf(t->WorldBounds().center), Transparent::Trail, t, {}, {}, nullptr});
    }
    // View space looks down +z: far to near is by falling depth.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    // Transparent items are still tested against the opaque depth but write none, so one of them
    // cannot cut out another drawn after it.
    glDepthMask(GL_FALSE);
    for (const Transparent& item : transparent_) {
        switch (item.kind) {
            case Transparent::Submesh:
                // The blend mode is set per item, as neighbours in the depth order may have
                // different materials.
                GlSetBlend(item.material);
                if (item.material->DrawParams().features) {
                    BindState(UseVariant(*item.material), item.key);
                } else {
                    // The item before may have left a variant's or the billboards' program in use,
                    // so the plain one is chosen again each time.
                    lit_.Use();
                    BindState(litU_, item.key);
                }
                instances_.DrawOne(item.key, item.instance);
                ++counts.drawCalls;
                break;
            case Transparent::Particles:
                // item.kind records which type was stored in item.object, which is what makes this
                // cast and the one below valid.
                counts.drawCalls += billboards_.DrawParticles(
                    *static_cast<const ParticleSystem*>(item.object), view_, resources, counts.particles);
                break;
            case Transparent::Trail:
                counts.drawCalls +=
                    billboards_.DrawTrail(*static_cast<const TrailRenderer*>(item.object), view_, resources);
                break;
        }
    }
    // From here on the state goes back to defaults, since the debug lines, the next camera and the
    // overlays follow. A depth mask left off would also stop later depth clears.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

// Uploads all that depends on the camera, the lights and the shadows but not on a material. It
// writes to the program in use, which must be the one `u` belongs to.
void GlScenePass::SetCamera(const LitUniforms& u, World& world, const Material* skyMaterial,
                            const GlShadowPass& shadows, bool shadowsOn) {
    const RenderSettings& settings = RenderSettings::Of(world);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view_.viewProj));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(view_.position));
    glUniform3fv(u.cameraForward, 1, glm::value_ptr(view_.forward));
    const Vec3 skyAmbient = Rgb(settings.ambientSkyColor) * settings.ambientIntensity;
    const Vec3 groundAmbient = Rgb(settings.ambientGroundColor) * settings.ambientIntensity;
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(skyAmbient));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(groundAmbient));
    // Smooth surfaces mirror the sky's horizon.
    const Vec3 horizon =
        skyMaterial ? Rgb(skyMaterial->GetColor("_HorizonColor")) * Rgb(skyMaterial->GetColor("_Tint")) * 2.0f
                    : Rgb(settings.ambientSkyColor);
    // The factor 2 makes a tint of 0.5 neutral: a horizon of 0.5 gives 0.5 * 0.5 * 2 = 0.5.
    const Vec3 reflection = horizon * Math::Clamp01(settings.reflectionIntensity);
    glUniform3fv(u.reflection, 1, glm::value_ptr(reflection));

    // The light the shadow atlas was drawn for takes precedence, so shading and shadows agree on
    // the same light. It always goes to index 0.
    const Light* mainLight = shadows.MainLight() ? shadows.MainLight() : settings.MainLight();
    const Light* lights[kMaxLights] = {};
    int lightCount = 0;
    if (mainLight) lights[lightCount++] = mainLight;
    // Fills the places left after the main light in scene order; lights beyond kMaxLights are
    // dropped.
    for (const Light* l : RenderScene::Of(world).Lights())
        if (l != mainLight && lightCount < kMaxLights) lights[lightCount++] = l;
    Vec3 dirs[kMaxLights], colors[kMaxLights];
    // Unused entries are uploaded too, so they get a valid direction and black.
    std::fill(std::begin(dirs), std::end(dirs), Vec3(0, 0, 1));
    std::fill(std::begin(colors), std::end(colors), Vec3(0.0f));
    for (int i = 0; i < lightCount; ++i) {
        dirs[i] = lights[i]->Direction();
        // A negative intensity counts as zero instead of taking light away.
        colors[i] = Rgb(lights[i]->color) * std::max(0.0f, lights[i]->intensity);
    }
    glUniform1i(u.lightCount, lightCount);
    glUniform3fv(u.lightDir, kMaxLights, glm::value_ptr(dirs[0]));
    glUniform3fv(u.lightColor, kMaxLights, glm::value_ptr(colors[0]));

    const ShadowLayout& layout = shadows.Layout();
    glUniform1i(u.softShadows, mainLight && mainLight->shadows == LightShadows::Soft ? 1 : 0);
    // Stays at 1 or more even without shadows.
    glUniform1i(u.cascadeCount, std::max(1, shadowsOn ? layout.count : 0));
    glUniform1f(u.shadowStrength, mainLight ? Math::Clamp01(mainLight->shadowStrength) : 0.0f);
    // With shadows off these uniforms keep their old values, and BindState sets u_shadowOn to 0
    // for every draw.
    if (shadowsOn) {
        Mat4 matrices[4];
        Vec4 far(0.0f), normalBias(0.0f), depthBias(0.0f);
        // One cascade per vector component and matrix, so the layout may hold four at most.
        for (int c = 0; c < layout.count; ++c) {
            const ShadowCascade& sc = layout.cascades[c];
            matrices[c] = sc.atlasMatrix;
            far[c] = sc.farDistance;
            // The light's bias values are in shadow texels, so coarser cascades get a larger
            // offset. Dividing by depthRange turns the depth bias from world units into a share of
            // the cascade's depth: bias 1, texel 0.02 and range 60 give 0.02 * 1.5 / 60 = 0.0005.
            normalBias[c] = mainLight->shadowNormalBias * sc.texelSize;
            depthBias[c] = mainLight->shadowBias * sc.texelSize * 1.5f / sc.depthRange;
        }
        glUniformMatrix4fv(u.shadowMatrix, 4, GL_FALSE, glm::value_ptr(matrices[0]));
        glUniform4fv(u.cascadeFar, 1, glm::value_ptr(far));
        glUniform4fv(u.normalBias, 1, glm::value_ptr(normalBias));
        glUniform4fv(u.depthBias, 1, glm::value_ptr(depthBias));
        // The step from one atlas texel to the next in texture coordinates.
        glUniform2f(u.shadowTexel, 1.0f / layout.atlasWidth, 1.0f / layout.atlasHeight);
    }
}

// Fills the background with one triangle. Needs resources_ from the current pass and texture unit
// 0 active.
void GlScenePass::DrawSky(const Material& m, const Mat4& view, const Mat4& proj) {
    // View without translation: the sky is infinitely far.
    Mat4 rotationOnly = view;
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    // Leads from screen positions back to directions around the origin, which is why the camera
    // position below is zero.
    const Mat4 inv = glm::inverse(proj * rotationOnly);
    sky_.Use();
    glUniformMatrix4fv(skyU_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(skyU_.cameraPos, 0, 0, 0);
    const Color tint = m.GetColor("_Tint");
    glUniform4f(skyU_.tint, tint.r, tint.g, tint.b, tint.a);
    glUniform3fv(skyU_.skyColor, 1, glm::value_ptr(Rgb(m.GetColor("_SkyColor"))));
    glUniform3fv(skyU_.horizonColor, 1, glm::value_ptr(Rgb(m.GetColor("_HorizonColor"))));
    glUniform3fv(skyU_.groundColor, 1, glm::value_ptr(Rgb(m.GetColor("_GroundColor"))));
    const Texture* texture = m.DrawParams().mainTexture;
    // The white fallback is bound even without a texture, so the flag tells the shader which case
    // it has.
    glUniform1i(skyU_.hasTexture, texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, resources_->TextureName(texture, whiteTex_));
    // The sky leaves no depth behind, so it cannot hide the transparent items that follow.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // Three vertices without any attribute data, so the vertex shader has to make up their
    // positions itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}
