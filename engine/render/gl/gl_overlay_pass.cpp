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
    for (GLuint s : {linear_, nearest_}) {
        const GLint filter = s == linear_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    return true;
}

void GlOverlayPass::Release() {
    program_.Destroy();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (GLuint* buffer : {&vbo_, &ibo_})
        if (*buffer) glDeleteBuffers(1, buffer);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
    for (GLuint* s : {&linear_, &nearest_})
        if (*s) glDeleteSamplers(1, s);
    vao_ = vbo_ = ibo_ = whiteTex_ = linear_ = nearest_ = 0;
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
    glUniform2f(screenSize_, float(std::max(1, Display::Width())), float(std::max(1, Display::Height())));
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const RenderScene::Overlay& overlay : overlays) {
        const UiDrawList& list = *overlay.list;
        if (list.indices.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const UiBatch& batch : list.batches) {
            if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list.indices.size()) continue;
            glBindTexture(GL_TEXTURE_2D, resources.TextureName(batch.texture, whiteTex_));
            glBindSampler(0, batch.texture && !batch.texture->linearFilter ? nearest_ : linear_);
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(batch.firstIndex) * 4));
            ++calls;
        }
    }
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return calls;
}
