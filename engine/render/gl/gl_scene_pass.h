#pragma once
// One camera's picture (internal to the GPU backend): opaque meshes gathered, sorted by material
// state and drawn instanced, then the sky, then everything transparent (meshes, particles,
// trails) back to front. Materials whose shader reads its own uniforms are drawn one by one.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gl/gl_billboards.h"
#include "engine/render/gl/gl_hit_paint.h"
#include "engine/render/gl/gl_instances.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_screen_tint.h"
#include "engine/render/material.h"

class Camera;
class GlResources;
class GlShadowPass;
class GlTarget;
class World;

class GlScenePass {
public:
    struct Counts {
        int drawCalls = 0;
        int particles = 0;
    };

    bool Init(std::string* error);
    void Release();

    /// Draws `camera` into `target` (already cleared as the camera asks); `shadows` holds the
    /// atlas drawn for this camera, or none when `shadowsOn` is false.
    void Render(World& world, GlResources& resources, const Camera& camera, GlTarget& target, bool flipY,
                const GlShadowPass& shadows, bool shadowsOn, Counts& counts);
    /// The view-projection of the camera drawn last.
    const Mat4& ViewProj() const { return view_.viewProj; }

private:
    /// Something drawn after the opaque pass, far to near.
    struct Transparent {
        float depth;
        enum Kind { Submesh, Particles, Trail } kind;
        const void* object;  // Renderer (for its instance), ParticleSystem or TrailRenderer
        GlBatchKey key;
        GlInstance instance;
        const Material* material;
    };

    struct LitUniforms {
        GLint viewProj, unlit, ambientSky, ambientGround, reflection, lightCount, lightDir, lightColor,
            cameraPos, cameraForward, shadowOn, softShadows, shadowMatrix, cascadeFar, normalBias, depthBias,
            cascadeCount, shadowStrength, shadowTexel;
    };
    /// The lit shader compiled with a combination of MaterialDrawParams features.
    struct LitVariant {
        GlProgram program;
        LitUniforms u{};
        GLint ratio = -1, edgeColor = -1, spotCount = -1, spotPositions = -1, spotDirections = -1,
              spotConeCoses = -1, spotPenumbraCoses = -1, spotColors = -1, spotIntensities = -1;
        GlHitPaint hitPaint;
        GlScreenTint screenTint;
        /// The pass (one camera's picture) whose camera uniforms it holds.
        uint64_t cameraPass = 0;
    };
    /// An opaque draw whose shader reads per-material uniforms: not batched.
    struct PerMaterial {
        GlBatchKey key;
        GlInstance instance;
        const Material* material;
    };

    static LitUniforms LitUniformsOf(const GlProgram& program);
    /// Sets the camera's uniforms on the program in use.
    void SetCamera(const LitUniforms& u, World& world, const Material* sky, const GlShadowPass& shadows,
                   bool shadowsOn);
    void BindState(const LitUniforms& u, const GlBatchKey& key);
    /// Uses the variant `material` needs and sets its uniforms; the variant's uniforms.
    const LitUniforms& UseVariant(const Material& material);
    /// The variant of `features`, compiled on first use; null (logged once) when it does not build.
    LitVariant* Variant(uint8_t features);
    bool BuildVariant(uint8_t features, std::string* error);
    void DrawSky(const Material& sky, const Mat4& view, const Mat4& proj);
    const Material* SkyFor(World& world, const Camera& camera) const;

    GlProgram lit_, sky_;
    LitUniforms litU_{};
    // Combinations are compiled when a material first asks for them; index 0 stays empty.
    std::array<std::unique_ptr<LitVariant>, MaterialDrawParams::kFeatureCombinations> variants_;
    std::array<bool, MaterialDrawParams::kFeatureCombinations> variantFailed_{};
    // What the camera uniforms of a variant first used late in a pass are set from.
    uint64_t pass_ = 0;
    World* world_ = nullptr;
    const Material* ambientSky_ = nullptr;
    const GlShadowPass* shadows_ = nullptr;
    struct {
        GLint invViewProj, cameraPos, tint, skyColor, horizonColor, groundColor, hasTexture;
    } skyU_{};
    GLuint emptyVao_ = 0, whiteTex_ = 0;
    GlInstances instances_;
    GlBillboards billboards_;
    GlBillboardView view_;
    GlResources* resources_ = nullptr;
    bool shadowsOn_ = false;
    Material defaultMaterial_{"Default"};
    Material defaultSky_{"Default-Skybox", "Sky"};
    std::vector<Transparent> transparent_;
    std::vector<PerMaterial> perMaterial_;
};
