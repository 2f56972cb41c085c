/*
 * Fills one depth texture with the shadow casters seen from the main light, a tile per cascade.
 * Init has to succeed before the first Render. Render picks the light, bounds the casters, takes a
 * layout from FitShadowCascades, lets EnsureAtlas size the texture to it, then draws the tiles
 * through the instance batcher. The layout and light are kept as members, so the getters describe
 * the latest Render and are read after it.
 */
#include "engine/render/gl/gl_shadow_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/gl/gl_frustum.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

// The uniform location is looked up once here because it stays fixed until the program is linked
// again. A failed build returns before the instance buffers are created.
bool GlShadowPass::Init(std::string* error) {
    if (!program_.Build("shadow", GlShaders::kShadowVertex, GlShaders::kShadowFragment, error)) return false;
    viewProj_ = program_.Location("u_viewProj");
    instances_.Create();
    return true;
}

// Needs the GL context current. Zeroing the names and sizes makes the next EnsureAtlas start from
// scratch instead of matching a deleted texture.
void GlShadowPass::Release() {
    program_.Destroy();
    instances_.Destroy();
    if (texture_) glDeleteTextures(1, &texture_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    texture_ = framebuffer_ = 0;
    width_ = height_ = 0;
    layout_ = {};
    mainLight_ = nullptr;
}

bool GlShadowPass::EnsureAtlas() {
    // Storage is reused while the atlas size stays the same, whatever the cascade count. At
    // resolution 2048, one cascade and four both need 2048 x 2048, while two need 2048 x 1024 and
    // so reallocate.
    if (texture_ && width_ == layout_.atlasWidth && height_ == layout_.atlasHeight) return true;
    if (!texture_) glGenTextures(1, &texture_);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    width_ = layout_.atlasWidth;
    height_ = layout_.atlasHeight;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Allocates storage without contents; the depth clear in Render gives it its first values. The
    // texture name is kept across a resize, so a caller holding it stays valid.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups through a shadow sampler return the result of "reference <= stored depth" rather
    // than the depth itself. Linear filtering then applies to comparison results, which softens
    // edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment. Left on a colour buffer, the draw and read settings could
    // make the framebuffer incomplete in desktop GL.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GlRenderer: the {} x {} shadow map cannot be created", width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

// On success the shadow framebuffer, the last tile's viewport and disabled blending are left in
// place, so the caller has to bind its own target and state before drawing the picture.
bool GlShadowPass::Render(World& world, GlResources& resources, const Camera& camera, int maxTextureSize,
                          int& drawCalls) {
    const auto quality = RenderQuality::Current();
    // Stored ahead of the checks below, so the light can be non-null even when this returns false.
    // The return value tells whether an atlas was drawn.
    mainLight_ = RenderSettings::Of(world).MainLight();
    // Cleared first so that the early returns below leave a layout with zero cascades instead of
    // the previous camera's.
    layout_ = {};
    if (!mainLight_ || mainLight_->shadows == LightShadows::None || mainLight_->intensity <= 0 ||
        mainLight_->shadowStrength <= 0 || quality->shadowDistance <= 0)
        return false;

    const RenderScene& renderScene = RenderScene::Of(world);
    // The first box replaces the default one; merging with it would stretch the bounds towards a
    // box that belongs to no caster.
    bool any = false;
    Bounds casters;
    // Casters are gathered without regard to the camera's view, since something behind the camera
    // can still throw a shadow into it.
    for (const Renderer* r : renderScene.Renderers()) {
        if (!r->castShadows || r->PartCount() == 0) continue;
        const Bounds b = r->WorldBounds();
        if (any)
            casters.Encapsulate(b);
        else
            casters = b;
        any = true;
    }
    if (!any) return false;

    // The limit applies to the whole atlas, not to a tile: a setting of 4096 on a 2048 limit gives
    // 2048, or 1024 per tile with four cascades.
    const int resolution = Math::Clamp(int(quality->mainLightShadowmapResolution), 64, maxTextureSize);
    layout_ = FitShadowCascades(camera, mainLight_->Direction(), quality->shadowCascades,
                                quality->shadowDistance, resolution, casters);
    if (!EnsureAtlas()) return false;

    // The atlas must not stay bound for sampling while it is drawn into.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth writes must be on before glClear, which obeys the depth mask. The viewport does not
    // limit a clear, so one call covers the tiles together.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both sides cast: planes and quads are often open meshes.
    glDisable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    program_.Use();
    for (int c = 0; c < layout_.count; ++c) {
        const ShadowCascade& sc = layout_.cascades[c];
        // Clip space -1...1 lands exactly on this tile, and triangles are clipped to that range,
        // so casters do not spill into neighbouring tiles.
        glViewport(sc.tileX, sc.tileY, layout_.tileSize, layout_.tileSize);
        glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(sc.viewProj));
        const GlFrustum lightFrustum(sc.viewProj);
        // Visibility differs between light frustums, so the batches are collected afresh for this
        // cascade.
        instances_.Clear();
        for (const Renderer* r : renderScene.Renderers()) {
            if (!r->castShadows || !lightFrustum.Visible(r->WorldBounds())) continue;
            for (size_t i = 0; i < r->PartCount(); ++i) {
                const RenderPart part = r->Part(i);
                const GlMesh* gm = resources.MeshFor(part.mesh);
                if (!gm) continue;
                // A part of a large renderer may still lie outside this cascade.
                if (r->PartCount() > 1 &&
                    !lightFrustum.Visible(TransformBounds(part.mesh->LocalBounds(), part.localToWorld)))
                    continue;
                for (size_t s = 0; s < gm->submeshes.size(); ++s) {
                    // A negative materialIndex means submesh s uses material s; otherwise the
                    // whole part uses one material. With three submeshes, -1 asks for materials 0,
                    // 1 and 2, while 1 asks for material 1 three times.
                    const Material* m =
                        r->DrawnMaterial(part.materialIndex >= 0 ? size_t(part.materialIndex) : s);
                    // Transparent surfaces cast nothing, but a submesh without a material still
                    // does.
                    if (m && m->IsTransparent()) continue;
                    // Depth only: every caster of one mesh range shares a draw.
                    instances_.Add(
                        {.vao = gm->vao, .first = gm->submeshes[s].first, .count = gm->submeshes[s].count},
                        {.model = part.localToWorld});
                }
            }
        }
        // The callback is empty because program and matrix are already set and depth needs no
        // per-batch state. Flushing must happen before the next cascade replaces the matrix.
        drawCalls += instances_.Flush([](const GlBatchKey&) {});
    }
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    return true;
}
