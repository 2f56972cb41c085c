/*
 * Streams each UI draw list through one shared vertex and index buffer and draws it batch by batch
 * with a single program. Init builds what every frame reuses: the program, a white texture, two
 * samplers and the vertex layout. Render picks a texture and a sampler for each batch, and on its
 * way out restores the state the 3D passes expect. It binds no framebuffer itself, so the caller
 * must bind the destination first.
 */
#include "engine/render/gl/gl_overlay_pass.h"

#include <algorithm>

#include "engine/platform/display.h"
#include "engine/render/gl/gl_billboards.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/render_scene.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_draw_list.h"

static_assert(sizeof(UiVertex) == 32, "UiVertex is uploaded as is");

bool GlOverlayPass::Init(std::string* error) {
    if (!program_.Build("ui", GlShaders::kUiVertex, GlShaders::kUiFragment, error)) return false;
    screenSize_ = program_.Location("u_screenSize");
    program_.Use();
    glUniform1i(program_.Location("u_mainTex"), 0);
    whiteTex_ = GlMakeTexture(1, 1, {255, 255, 255, 255});
    glGenSamplers(1, &linear_);
    glGenSamplers(1, &nearest_);
    // A bound sampler object overrides the filter and wrap stored in the texture. GlResources
    // uploads textures as repeating, so the clamp here keeps opposite edges from bleeding into UI
    // images.
    for (GLuint s : {linear_, nearest_}) {
        const GLint filter = s == linear_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    stream_.Create(sizeof(UiVertex), {2, 2, 4}, true);
    return true;
}

void GlOverlayPass::Release() {
    program_.Destroy();
    stream_.Destroy();
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
    for (GLuint* s : {&linear_, &nearest_})
        if (*s) glDeleteSamplers(1, s);
    // Zeroed names make a second Release harmless and let Init run again.
    whiteTex_ = linear_ = nearest_ = 0;
}

int GlOverlayPass::Render(const RenderScene& scene, GlResources& resources, const Vec4& viewport) {
    scene.RefreshOverlays();
    const auto overlays = scene.Overlays();
    if (overlays.empty()) return 0;
    glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.z), GLsizei(viewport.w));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    GlSetBlend(nullptr);
    program_.Use();
    // The size is in display units, not viewport pixels, so the UI layout stays the same whatever
    // size the output has. The floor of 1 covers a display that reports zero.
    glUniform2f(screenSize_, float(std::max(1, Display::Width())), float(std::max(1, Display::Height())));
    glBindVertexArray(stream_.vao);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const RenderScene::Overlay& overlay : overlays) {
        const UiDrawList& list = *overlay.list;
        if (list.indices.empty()) continue;
        // The vertex array does not record the GL_ARRAY_BUFFER binding, so it is bound by hand
        // before each upload. The index buffer binding is part of the bound vertex array, so the
        // next upload needs no bind.
        glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const UiBatch& batch : list.batches) {
            // A batch that reaches past the index list is skipped whole: first 6 with count 6
            // needs at least 12 indices.
            if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list.indices.size()) continue;
            glBindTexture(GL_TEXTURE_2D, resources.TextureName(batch.texture, whiteTex_));
            glBindSampler(0, batch.texture && !batch.texture->linearFilter ? nearest_ : linear_);
            // The offset is in bytes, four per index: firstIndex 6 starts at byte 24.
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(batch.firstIndex) * 4));
            ++calls;
        }
    }
    // A sampler left on unit 0 would go on overriding the filters of textures the scene pass binds
    // there.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return calls;
}
