#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_debug_lines.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_target.h"
#include "engine/render/gl/shadow_cascades.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/skybox.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui_draw_list.h"

namespace {
constexpr int kMaxLights = 4;
constexpr int kRenderOrder = 100;  // after Render subscribers that fill overlays

struct LitUniforms {
    GLint model, normalMatrix, viewProj, baseColor, emission, smoothness, unlit;
    GLint ambientSky, ambientGround, reflection, lightCount, lightDir, lightColor, cameraPos, cameraForward;
    GLint shadowOn, softShadows, shadowMatrix, cascadeFar, normalBias, depthBias, cascadeCount,
        shadowStrength, shadowTexel;
};
struct SkyUniforms {
    GLint invViewProj, cameraPos, tint, skyColor, horizonColor, groundColor, hasTexture;
};
struct ColoredUniforms {
    GLint viewProj, baseColor;
};

struct ColoredVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};
static_assert(sizeof(UiVertex) == 32, "UiVertex is uploaded as is");

/// Something drawn after the opaque pass, far to near.
struct TransparentItem {
    float depth;
    enum Kind { Submesh, Particles, Trail } kind;
    const void* object;  // Renderer, ParticleSystem or TrailRenderer
    const Material* material;
    const GlMesh* mesh;
    Mat4 model;
    uint32_t first, count;
};

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Visible(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            if (glm::dot(n, b.center) + glm::dot(glm::abs(n), b.extents) + p.w < 0) return false;
        }
        return true;
    }
};

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

GLuint MakeTexture(int w, int h, const std::vector<uint8_t>& rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

/// The default particle: a white dot fading softly to its rim.
std::vector<uint8_t> SoftDot(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = Math::Clamp01(1 - r);
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * a * (3 - 2 * a) * 255));
        }
    return px;
}

void SetBlend(const Material* m) {
    glEnable(GL_BLEND);
    // Destination alpha stays opaque so screenshots and render textures keep a solid picture.
    if (m && m->GetFloat("_Blend") >= 0.5f)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SetCull(const Material* m) {
    const float cull = m ? m->GetFloat("_Cull") : 2.0f;
    if (cull < 0.5f) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull < 1.5f ? GL_FRONT : GL_BACK);
    }
}
}  // namespace

struct GlRenderer::Impl {
    explicit Impl(World& w) : world(w) {}

    World& world;
    GlResources resources;
    GlProgram lit, shadow, sky, colored, ui;
    GlDebugLines debugLines;
    LitUniforms litU{};
    SkyUniforms skyU{};
    ColoredUniforms coloredU{};
    GLint shadowViewProj = -1, shadowModel = -1, uiScreenSize = -1;
    GLuint emptyVao = 0, dynVao = 0, dynVbo = 0, dynIbo = 0, uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint whiteTex = 0, dotTex = 0, uiLinear = 0, uiNearest = 0;
    GLuint shadowTex = 0, shadowFbo = 0;
    int shadowW = 0, shadowH = 0;
    GlTarget scene, output;
    int outW = 540, outH = 960;
    int maxTargetSize = 4096, maxTextureSize = 4096;
    bool present = true;
    bool ready = false;
    bool subscribed = false;
    GlRenderer::Stats stats;
    Material defaultMaterial{"Default"};
    Material defaultSky{"Default-Skybox", "Sky"};
    Material defaultParticle{"Default-Particle", "Particle"};

    // Reused every frame.
    std::vector<Camera*> cameras;
    std::vector<TransparentItem> transparent;
    std::vector<ColoredVertex> dynVertices;
    std::vector<uint32_t> dynIndices;
    std::vector<const Light*> lights;

    // Per camera.
    ShadowLayout shadowLayout;
    bool shadowOn = false;
    const Light* mainLight = nullptr;
    Mat4 viewProj{1.0f};
    Vec3 cameraPos{0.0f}, cameraForward{0, 0, 1}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};

    bool Init(std::string* error);
    void Release();
    void Frame();
    Vec4 ScreenRect() const;
    void RenderCamera(const Camera& cam, GlTarget& target, bool flipY);
    void RenderShadows(const Camera& cam);
    void SetLitCamera(const Material* sky);
    void DrawSubmesh(const Material& m, const Mat4& model, const GlMesh& mesh, uint32_t first, uint32_t count,
                     bool receiveShadows);
    void DrawSky(const Material& skyMaterial, const Mat4& view, const Mat4& proj);
    void DrawParticles(const ParticleSystem& ps);
    void DrawTrail(const TrailRenderer& trail);
    void DrawColored(const Material* material, GLuint texture);
    void DrawOverlays();
    const Material* SkyFor(const Camera& cam) const;
};

bool GlRenderer::Impl::Init(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Release();
        return false;
    };
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30)
        return fail("OpenGL 3.3 core or OpenGL ES 3.0 is needed, the context has " +
                    std::to_string(version / 10) + "." + std::to_string(version % 10));
    std::string why;
    if (!lit.Build("lit", GlShaders::kLitVertex, GlShaders::kLitFragment, &why) ||
        !shadow.Build("shadow", GlShaders::kShadowVertex, GlShaders::kShadowFragment, &why) ||
        !sky.Build("sky", GlShaders::kSkyVertex, GlShaders::kSkyFragment, &why) ||
        !colored.Build("colored", GlShaders::kColoredVertex, GlShaders::kColoredFragment, &why) ||
        !ui.Build("ui", GlShaders::kUiVertex, GlShaders::kUiFragment, &why) || !debugLines.Init(&why))
        return fail(why);

    auto L = [](const GlProgram& p, const char* n) { return p.Location(n); };
    litU = {L(lit, "u_model"),        L(lit, "u_normalMatrix"),   L(lit, "u_viewProj"),
            L(lit, "u_baseColor"),    L(lit, "u_emission"),       L(lit, "u_smoothness"),
            L(lit, "u_unlit"),        L(lit, "u_ambientSky"),     L(lit, "u_ambientGround"),
            L(lit, "u_reflection"),   L(lit, "u_lightCount"),     L(lit, "u_lightDir"),
            L(lit, "u_lightColor"),   L(lit, "u_cameraPos"),      L(lit, "u_cameraForward"),
            L(lit, "u_shadowOn"),     L(lit, "u_softShadows"),    L(lit, "u_shadowMatrix"),
            L(lit, "u_cascadeFar"),   L(lit, "u_normalBias"),     L(lit, "u_depthBias"),
            L(lit, "u_cascadeCount"), L(lit, "u_shadowStrength"), L(lit, "u_shadowTexel")};
    skyU = {L(sky, "u_invViewProj"),  L(sky, "u_cameraPos"),   L(sky, "u_tint"),      L(sky, "u_skyColor"),
            L(sky, "u_horizonColor"), L(sky, "u_groundColor"), L(sky, "u_hasTexture")};
    coloredU = {L(colored, "u_viewProj"), L(colored, "u_baseColor")};
    shadowViewProj = L(shadow, "u_viewProj");
    shadowModel = L(shadow, "u_model");
    uiScreenSize = L(ui, "u_screenSize");
    // Samplers: unit 0 the material's texture, unit 1 the shadow atlas.
    lit.Use();
    glUniform1i(L(lit, "u_mainTex"), 0);
    glUniform1i(L(lit, "u_shadowMap"), 1);
    for (GlProgram* p : {&sky, &colored, &ui}) {
        p->Use();
        glUniform1i(p->Location("u_mainTex"), 0);
    }
    glUseProgram(0);

    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxTargetSize);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    whiteTex = MakeTexture(1, 1, {255, 255, 255, 255});
    dotTex = MakeTexture(64, 64, SoftDot(64));
    glGenSamplers(1, &uiLinear);
    glGenSamplers(1, &uiNearest);
    for (GLuint s : {uiLinear, uiNearest}) {
        const GLint filter = s == uiLinear ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &dynVao);
    glGenBuffers(1, &dynVbo);
    glGenBuffers(1, &dynIbo);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), reinterpret_cast<void*>(20));
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        return fail("OpenGL error " + std::to_string(e) + " while setting up");
    ready = true;
    ScreenCapture::SetBackendPresent(true);
    return true;
}

void GlRenderer::Impl::Release() {
    if (ready) ScreenCapture::SetBackendPresent(false);
    ready = false;
    resources.Release();
    debugLines.Release();
    for (GlProgram* p : {&lit, &shadow, &sky, &colored, &ui}) p->Destroy();
    for (GLuint* vao : {&emptyVao, &dynVao, &uiVao})
        if (*vao) glDeleteVertexArrays(1, vao);
    for (GLuint* buffer : {&dynVbo, &dynIbo, &uiVbo, &uiIbo})
        if (*buffer) glDeleteBuffers(1, buffer);
    for (GLuint* tex : {&whiteTex, &dotTex, &shadowTex})
        if (*tex) glDeleteTextures(1, tex);
    for (GLuint* s : {&uiLinear, &uiNearest})
        if (*s) glDeleteSamplers(1, s);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    emptyVao = dynVao = uiVao = dynVbo = dynIbo = uiVbo = uiIbo = whiteTex = dotTex = shadowTex = shadowFbo =
        0;
    uiLinear = uiNearest = 0;
    shadowW = shadowH = 0;
    scene.Destroy();
    output.Destroy();
}

Vec4 GlRenderer::Impl::ScreenRect() const {
    const float sw = float(std::max(1, Display::Width())), sh = float(std::max(1, Display::Height()));
    const float scale = std::min(outW / sw, outH / sh);
    const float w = std::round(sw * scale), h = std::round(sh * scale);
    return {std::floor((outW - w) / 2), std::floor((outH - h) / 2), w, h};
}

const Material* GlRenderer::Impl::SkyFor(const Camera& cam) const {
    if (const Skybox* box = cam.GetComponent<Skybox>(); box && box->Enabled() && box->material)
        return box->material.Get();
    const RenderSettings& settings = RenderSettings::Of(world);
    return settings.skybox ? settings.skybox.get() : &defaultSky;
}

void GlRenderer::Impl::Frame() {
    stats = {};
    const RenderScene& renderScene = RenderScene::Of(world);
    const auto quality = RenderQuality::Current();

    const float scale = Math::Clamp(quality->renderScale, 0.1f, 2.0f);
    const int sw = Math::Clamp(int(std::lround(Display::Width() * scale)), 1, maxTargetSize);
    const int sh = Math::Clamp(int(std::lround(Display::Height() * scale)), 1, maxTargetSize);
    const int samples = quality->msaaSamples == 2 || quality->msaaSamples == 4 || quality->msaaSamples == 8
                            ? quality->msaaSamples
                            : 1;
    if (!output.Ensure(outW, outH, 1, false) || !scene.Ensure(sw, sh, samples, true)) {
        Log::Error("GlRenderer: cannot create the {} x {} frame targets", sw, sh);
        return;
    }
    stats.sceneWidth = sw;
    stats.sceneHeight = sh;
    stats.msaaSamples = scene.Samples();

    cameras.assign(renderScene.Cameras().begin(), renderScene.Cameras().end());
    // Render-texture cameras first (the screen may show their pictures), then by depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool at = bool(a->targetTexture), bt = bool(b->targetTexture);
        if (at != bt) return at;
        return a->depth < b->depth;
    });

    bool screenDrawn = false;
    for (Camera* cam : cameras) {
        if (RenderTexture* rt = cam->targetTexture.Get()) {
            GlTarget* target = resources.TargetFor(*rt);
            if (!target) continue;
            RenderCamera(*cam, *target, true);
            target->Resolve();
        } else {
            if (!screenDrawn) {
                scene.BindForDrawing();
                glClearColor(0, 0, 0, 1);
                glDepthMask(GL_TRUE);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            RenderCamera(*cam, scene, false);
            screenDrawn = true;
        }
        ++stats.cameras;
    }
    scene.Resolve();

    // Compose: the scene letterboxed into the output, then the overlays.
    const Vec4 rect = ScreenRect();
    glBindFramebuffer(GL_FRAMEBUFFER, output.Framebuffer());
    glViewport(0, 0, outW, outH);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (screenDrawn) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output.Framebuffer());
        const GLint x0 = GLint(rect.x), y0 = GLint(outH - rect.y - rect.w);
        glBlitFramebuffer(0, 0, sw, sh, x0, y0, x0 + GLint(rect.z), y0 + GLint(rect.w), GL_COLOR_BUFFER_BIT,
                          sw == GLint(rect.z) && sh == GLint(rect.w) ? GL_NEAREST : GL_LINEAR);
    }
    DrawOverlays();

    if (present) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, output.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, outW, outH, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        Log::Warning("GlRenderer: OpenGL error {} in the frame", e);
}

void GlRenderer::Impl::RenderCamera(const Camera& cam, GlTarget& target, bool flipY) {
    const Mat4 view = cam.WorldToCameraMatrix();
    Mat4 proj = cam.ProjectionMatrix();
    // Render textures are stored top row first like every texture: draw them upside down.
    if (flipY) proj = glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * proj;
    viewProj = proj * view;
    cameraPos = cam.node()->Position();
    cameraForward = cam.node()->Forward();
    cameraRight = cam.node()->Right();
    cameraUp = cam.node()->Up();

    RenderShadows(cam);

    target.BindForDrawing();
    // Meshes wind clockwise; the flip of a render texture mirrors that.
    glFrontFace(flipY ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    const Material* skyMaterial = cam.clearFlags == CameraClearFlags::Skybox ? SkyFor(cam) : nullptr;
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const Frustum frustum(viewProj);
    const RenderScene& renderScene = RenderScene::Of(world);
    transparent.clear();
    lit.Use();
    SetLitCamera(skyMaterial ? skyMaterial : SkyFor(cam));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowOn ? shadowTex : 0);
    glActiveTexture(GL_TEXTURE0);

    const Mat4 viewMatrix = view;
    auto depthOf = [&](Vec3 p) { return (viewMatrix * Vec4(p, 1.0f)).z; };
    for (const Renderer* r : renderScene.Renderers()) {
        if (!(uint32_t(cam.cullingMask) & (1u << r->node()->Layer()))) continue;
        if (!frustum.Visible(r->WorldBounds())) continue;
        for (size_t i = 0; i < r->PartCount(); ++i) {
            const RenderPart part = r->Part(i);
            const GlMesh* gm = resources.MeshFor(part.mesh);
            if (!gm) continue;
            for (size_t s = 0; s < gm->submeshes.size(); ++s) {
                const Material* m =
                    r->DrawnMaterial(part.materialIndex >= 0 ? size_t(part.materialIndex) : s);
                if (!m) m = &defaultMaterial;
                const auto range = gm->submeshes[s];
                if (m->IsTransparent()) {
                    transparent.push_back({depthOf(Vec3(part.localToWorld[3])), TransparentItem::Submesh, r,
                                           m, gm, part.localToWorld, range.first, range.count});
                    continue;
                }
                DrawSubmesh(*m, part.localToWorld, *gm, range.first, range.count, r->receiveShadows);
            }
        }
    }
    if (skyMaterial) DrawSky(*skyMaterial, view, proj);

    for (const ParticleSystem* ps : renderScene.ParticleSystems()) {
        if (ps->ParticleCount() == 0 || !(uint32_t(cam.cullingMask) & (1u << ps->node()->Layer()))) continue;
        transparent.push_back({depthOf(ps->node()->Position()), TransparentItem::Particles, ps,
                               ps->material ? ps->material.Get() : &defaultParticle, nullptr, Mat4(1.0f), 0,
                               0});
    }
    for (const TrailRenderer* t : renderScene.Trails()) {
        if (t->Points().empty() || !(uint32_t(cam.cullingMask) & (1u << t->node()->Layer()))) continue;
        if (!frustum.Visible(t->WorldBounds())) continue;
        transparent.push_back({depthOf(t->WorldBounds().center), TransparentItem::Trail, t,
                               t->DrawnMaterial(0), nullptr, Mat4(1.0f), 0, 0});
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    glDepthMask(GL_FALSE);
    for (const TransparentItem& item : transparent) {
        switch (item.kind) {
            case TransparentItem::Submesh:
                lit.Use();
                SetBlend(item.material);
                DrawSubmesh(*item.material, item.model, *item.mesh, item.first, item.count,
                            static_cast<const Renderer*>(item.object)->receiveShadows);
                break;
            case TransparentItem::Particles:
                DrawParticles(*static_cast<const ParticleSystem*>(item.object));
                break;
            case TransparentItem::Trail:
                DrawTrail(*static_cast<const TrailRenderer*>(item.object));
                break;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    debugLines.Draw(world, viewProj);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

void GlRenderer::Impl::SetLitCamera(const Material* skyMaterial) {
    const RenderSettings& settings = RenderSettings::Of(world);
    glUniformMatrix4fv(litU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(litU.cameraPos, 1, glm::value_ptr(cameraPos));
    glUniform3fv(litU.cameraForward, 1, glm::value_ptr(cameraForward));
    const Vec3 sky = Rgb(settings.ambientSkyColor) * settings.ambientIntensity;
    const Vec3 ground = Rgb(settings.ambientGroundColor) * settings.ambientIntensity;
    glUniform3fv(litU.ambientSky, 1, glm::value_ptr(sky));
    glUniform3fv(litU.ambientGround, 1, glm::value_ptr(ground));
    // Smooth surfaces mirror the sky's horizon.
    const Vec3 horizon =
        skyMaterial ? Rgb(skyMaterial->GetColor("_HorizonColor")) * Rgb(skyMaterial->GetColor("_Tint")) * 2.0f
                    : Rgb(settings.ambientSkyColor);
    const Vec3 reflection = horizon * Math::Clamp01(settings.reflectionIntensity);
    glUniform3fv(litU.reflection, 1, glm::value_ptr(reflection));

    lights.clear();
    if (mainLight) lights.push_back(mainLight);
    for (const Light* l : RenderScene::Of(world).Lights())
        if (l != mainLight && int(lights.size()) < kMaxLights) lights.push_back(l);
    Vec3 dirs[kMaxLights], colors[kMaxLights];
    std::fill(std::begin(dirs), std::end(dirs), Vec3(0, 0, 1));
    std::fill(std::begin(colors), std::end(colors), Vec3(0.0f));
    for (size_t i = 0; i < lights.size(); ++i) {
        dirs[i] = lights[i]->Direction();
        colors[i] = Rgb(lights[i]->color) * std::max(0.0f, lights[i]->intensity);
    }
    glUniform1i(litU.lightCount, int(lights.size()));
    glUniform3fv(litU.lightDir, kMaxLights, glm::value_ptr(dirs[0]));
    glUniform3fv(litU.lightColor, kMaxLights, glm::value_ptr(colors[0]));

    glUniform1i(litU.softShadows, mainLight && mainLight->shadows == LightShadows::Soft ? 1 : 0);
    glUniform1i(litU.cascadeCount, std::max(1, shadowLayout.count));
    glUniform1f(litU.shadowStrength, mainLight ? Math::Clamp01(mainLight->shadowStrength) : 0.0f);
    if (shadowOn) {
        Mat4 matrices[4];
        Vec4 far(0.0f), normalBias(0.0f), depthBias(0.0f);
        for (int c = 0; c < shadowLayout.count; ++c) {
            const ShadowCascade& sc = shadowLayout.cascades[c];
            matrices[c] = sc.atlasMatrix;
            far[c] = sc.farDistance;
            normalBias[c] = mainLight->shadowNormalBias * sc.texelSize;
            depthBias[c] = mainLight->shadowBias * sc.texelSize * 1.5f / sc.depthRange;
        }
        glUniformMatrix4fv(litU.shadowMatrix, 4, GL_FALSE, glm::value_ptr(matrices[0]));
        glUniform4fv(litU.cascadeFar, 1, glm::value_ptr(far));
        glUniform4fv(litU.normalBias, 1, glm::value_ptr(normalBias));
        glUniform4fv(litU.depthBias, 1, glm::value_ptr(depthBias));
        glUniform2f(litU.shadowTexel, 1.0f / shadowLayout.atlasWidth, 1.0f / shadowLayout.atlasHeight);
    }
}

void GlRenderer::Impl::RenderShadows(const Camera& cam) {
    const auto quality = RenderQuality::Current();
    mainLight = RenderSettings::Of(world).MainLight();
    shadowOn = false;
    shadowLayout = {};
    if (!mainLight || mainLight->shadows == LightShadows::None || mainLight->intensity <= 0 ||
        mainLight->shadowStrength <= 0 || quality->shadowDistance <= 0)
        return;

    const RenderScene& renderScene = RenderScene::Of(world);
    bool any = false;
    Bounds casters;
    for (const Renderer* r : renderScene.Renderers()) {
        if (!r->castShadows || r->PartCount() == 0) continue;
        const Bounds b = r->WorldBounds();
        if (any)
            casters.Encapsulate(b);
        else
            casters = b;
        any = true;
    }
    if (!any) return;

    const int resolution = Math::Clamp(int(quality->mainLightShadowmapResolution), 64, maxTextureSize);
    shadowLayout = FitShadowCascades(cam, mainLight->Direction(), quality->shadowCascades,
                                     quality->shadowDistance, resolution, casters);
    stats.shadowCascades = shadowLayout.count;

    if (!shadowTex || shadowW != shadowLayout.atlasWidth || shadowH != shadowLayout.atlasHeight) {
        if (!shadowTex) glGenTextures(1, &shadowTex);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        shadowW = shadowLayout.atlasWidth;
        shadowH = shadowLayout.atlasHeight;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowW, shadowH, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("GlRenderer: the {} x {} shadow map cannot be created", shadowW, shadowH);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    // The atlas must not stay bound for sampling while it is drawn into.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowW, shadowH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both sides cast: planes and quads are often open meshes.
    glDisable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    shadow.Use();
    for (int c = 0; c < shadowLayout.count; ++c) {
        const ShadowCascade& sc = shadowLayout.cascades[c];
        glViewport(sc.tileX, sc.tileY, shadowLayout.tileSize, shadowLayout.tileSize);
        glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(sc.viewProj));
        const Frustum lightFrustum(sc.viewProj);
        for (const Renderer* r : renderScene.Renderers()) {
            if (!r->castShadows || !lightFrustum.Visible(r->WorldBounds())) continue;
            for (size_t i = 0; i < r->PartCount(); ++i) {
                const RenderPart part = r->Part(i);
                const GlMesh* gm = resources.MeshFor(part.mesh);
                if (!gm) continue;
                glUniformMatrix4fv(shadowModel, 1, GL_FALSE, glm::value_ptr(part.localToWorld));
                glBindVertexArray(gm->vao);
                for (size_t s = 0; s < gm->submeshes.size(); ++s) {
                    const Material* m =
                        r->DrawnMaterial(part.materialIndex >= 0 ? size_t(part.materialIndex) : s);
                    if (m && m->IsTransparent()) continue;
                    glDrawElements(GL_TRIANGLES, GLsizei(gm->submeshes[s].count), GL_UNSIGNED_INT,
                                   reinterpret_cast<void*>(uintptr_t(gm->submeshes[s].first) * 4));
                    ++stats.shadowDrawCalls;
                }
            }
        }
    }
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    shadowOn = true;
}

void GlRenderer::Impl::DrawSubmesh(const Material& m, const Mat4& model, const GlMesh& mesh, uint32_t first,
                                   uint32_t count, bool receiveShadows) {
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
    glUniformMatrix4fv(litU.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(litU.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Color base = m.GetColor("_BaseColor");
    glUniform4f(litU.baseColor, base.r, base.g, base.b, base.a);
    const Color emission = m.GetColor("_EmissionColor");
    glUniform3f(litU.emission, emission.r, emission.g, emission.b);
    glUniform1f(litU.smoothness, Math::Clamp01(m.GetFloat("_Smoothness")));
    glUniform1i(litU.unlit, m.shader == "Lit" ? 0 : 1);
    glUniform1i(litU.shadowOn, shadowOn && receiveShadows ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, resources.TextureName(m.GetTexture("_MainTex").get(), whiteTex));
    SetCull(&m);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(uintptr_t(first) * 4));
    ++stats.drawCalls;
}

void GlRenderer::Impl::DrawSky(const Material& m, const Mat4& view, const Mat4& proj) {
    // View without translation: the sky is infinitely far.
    Mat4 rotationOnly = view;
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    const Mat4 inv = glm::inverse(proj * rotationOnly);
    sky.Use();
    glUniformMatrix4fv(skyU.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(skyU.cameraPos, 0, 0, 0);
    const Color tint = m.GetColor("_Tint");
    glUniform4f(skyU.tint, tint.r, tint.g, tint.b, tint.a);
    glUniform3fv(skyU.skyColor, 1, glm::value_ptr(Rgb(m.GetColor("_SkyColor"))));
    glUniform3fv(skyU.horizonColor, 1, glm::value_ptr(Rgb(m.GetColor("_HorizonColor"))));
    glUniform3fv(skyU.groundColor, 1, glm::value_ptr(Rgb(m.GetColor("_GroundColor"))));
    const auto texture = m.GetTexture("_MainTex");
    glUniform1i(skyU.hasTexture, texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, resources.TextureName(texture.get(), whiteTex));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::Impl::DrawParticles(const ParticleSystem& ps) {
    dynVertices.clear();
    dynIndices.clear();
    const bool local = ps.simulationSpace == ParticleSimulationSpace::Local;
    const Mat4& toWorld = ps.node()->LocalToWorld();
    for (const Particle& p : ps.Particles()) {
        const Vec3 center = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        const float half = ps.CurrentSize(p) * 0.5f;
        const Color c = ps.CurrentColor(p);
        const Vec3 r = cameraRight * half, u = cameraUp * half;
        const uint32_t base = uint32_t(dynVertices.size());
        dynVertices.push_back({center - r - u, {0, 1}, c});
        dynVertices.push_back({center + r - u, {1, 1}, c});
        dynVertices.push_back({center + r + u, {1, 0}, c});
        dynVertices.push_back({center - r + u, {0, 0}, c});
        dynIndices.insert(dynIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    stats.particles += ps.ParticleCount();
    const Material* m = ps.material ? ps.material.Get() : &defaultParticle;
    const auto texture = m->GetTexture("_MainTex");
    DrawColored(m, texture ? resources.TextureName(texture.get(), dotTex) : dotTex);
}

void GlRenderer::Impl::DrawTrail(const TrailRenderer& trail) {
    dynVertices.clear();
    dynIndices.clear();
    const auto points = trail.Points();
    if (points.empty()) return;
    const Vec3 head = trail.node()->Position();
    // Oldest recorded point first, then the node itself while it emits and has moved on.
    const bool withHead = trail.emitting && Math::Distance(head, points.back().position) > 1e-4f;
    const size_t count = points.size() + (withHead ? 1 : 0);
    if (count < 2) return;
    auto position = [&](size_t i) { return i < points.size() ? points[i].position : head; };
    Vec3 side = cameraRight;
    for (size_t i = 0; i < count; ++i) {
        const Vec3 p = position(i);
        const Vec3 tangent = position(std::min(i + 1, count - 1)) - position(i > 0 ? i - 1 : 0);
        // A ribbon faces the camera; where it runs straight at it, the last side is kept.
        if (const Vec3 s = Math::Normalized(glm::cross(tangent, cameraPos - p)); Math::SqrLength(s) > 0)
            side = s;
        const float age = i < points.size() ? trail.AgeFraction(points[i]) : 0.0f;
        const float half = Math::LerpUnclamped(trail.startWidth, trail.endWidth, age) * 0.5f;
        const Color c = Color::Lerp(trail.startColor, trail.endColor, age);
        dynVertices.push_back({p - side * half, {age, 0}, c});
        dynVertices.push_back({p + side * half, {age, 1}, c});
        if (i > 0) {
            const uint32_t b = uint32_t(i * 2);
            dynIndices.insert(dynIndices.end(), {b - 2, b - 1, b, b, b - 1, b + 1});
        }
    }
    const Material* m = trail.DrawnMaterial(0);
    const auto texture = m ? m->GetTexture("_MainTex") : nullptr;
    DrawColored(m, resources.TextureName(texture.get(), whiteTex));
}

void GlRenderer::Impl::DrawColored(const Material* m, GLuint texture) {
    if (dynIndices.empty()) return;
    colored.Use();
    glUniformMatrix4fv(coloredU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Color base = m ? m->GetColor("_BaseColor") : Color::White();
    glUniform4f(coloredU.baseColor, base.r, base.g, base.b, base.a);
    glBindTexture(GL_TEXTURE_2D, texture);
    SetBlend(m);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynVertices.size() * sizeof(ColoredVertex)), dynVertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(dynIndices.size() * sizeof(uint32_t)), dynIndices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(dynIndices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    glBindVertexArray(0);
}

void GlRenderer::Impl::DrawOverlays() {
    const auto overlays = RenderScene::Of(world).Overlays();
    if (overlays.empty()) return;
    const Vec4 rect = ScreenRect();
    glBindFramebuffer(GL_FRAMEBUFFER, output.Framebuffer());
    glViewport(GLint(rect.x), GLint(outH - rect.y - rect.w), GLsizei(rect.z), GLsizei(rect.w));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(nullptr);
    ui.Use();
    glUniform2f(uiScreenSize, float(std::max(1, Display::Width())), float(std::max(1, Display::Height())));
    glBindVertexArray(uiVao);
    glActiveTexture(GL_TEXTURE0);
    for (const RenderScene::Overlay& overlay : overlays) {
        const UiDrawList& list = *overlay.list;
        if (list.indices.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const UiBatch& batch : list.batches) {
            if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list.indices.size()) continue;
            glBindTexture(GL_TEXTURE_2D, resources.TextureName(batch.texture, whiteTex));
            glBindSampler(0, batch.texture && !batch.texture->linearFilter ? uiNearest : uiLinear);
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(batch.firstIndex) * 4));
            ++stats.drawCalls;
        }
    }
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// -------------------------------------------------------------------------------------------------

GlRenderer::GlRenderer(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {}

GlRenderer::~GlRenderer() {
    if (impl_->subscribed) world_.Unsubscribe(this);
    // Without a context the GPU objects cannot be freed any more; Shutdown should have run.
    if (impl_->ready) ScreenCapture::SetBackendPresent(false);
}

bool GlRenderer::Init(std::string* error) {
    if (impl_->ready) return true;
    if (!impl_->Init(error)) return false;
    if (!impl_->subscribed) world_.Subscribe(WorldPhase::Render, this, kRenderOrder);
    impl_->subscribed = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (impl_->subscribed) world_.Unsubscribe(this);
    impl_->subscribed = false;
    impl_->Release();
}

bool GlRenderer::IsReady() const {
    return impl_->ready;
}

void GlRenderer::SetOutputSize(int width, int height) {
    impl_->outW = std::max(1, width);
    impl_->outH = std::max(1, height);
}

Vec4 GlRenderer::ScreenRect() const {
    return impl_->ScreenRect();
}
void GlRenderer::SetPresentToWindow(bool present) {
    impl_->present = present;
}

void GlRenderer::Render() {
    if (!impl_->ready) return;
    impl_->Frame();
    if (const std::string file = ScreenCapture::TakeRequest(); !file.empty()) SaveScreenshot(file);
}

void GlRenderer::OnPhase(WorldPhase phase) {
    if (phase == WorldPhase::Render) Render();
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!impl_->ready || !impl_->output.Framebuffer()) return false;
    width = impl_->output.Width();
    height = impl_->output.Height();
    rgba.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->output.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up.
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + ptrdiff_t(y * row), rgba.begin() + ptrdiff_t((y + 1) * row),
                         rgba.begin() + ptrdiff_t((height - 1 - y) * row));
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::SaveScreenshot(const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("GlRenderer: no frame to save to \"{}\"", file);
        return false;
    }
    return ScreenCapture::WritePng(file, w, h, rgba);
}

const GlRenderer::Stats& GlRenderer::LastStats() const {
    return impl_->stats;
}
