/*
 * Builds particles and trails as camera-facing triangles in world space and draws them blended,
 * one draw call per system or trail. DrawParticles and DrawTrail each refill the shared vertex and
 * index lists, then Draw uploads and draws them, so the lists hold one object at a time. Init must
 * succeed before the first draw, since it creates the program, the stream and the two fallback
 * textures. The view passed in supplies both the matrix and the axes the quads are spread along.
 */
#include "engine/render/gl/gl_billboards.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/node.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"

namespace {
/// The default particle: a white dot fading softly to its rim.
std::vector<uint8_t> SoftDot(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at texel centres and maps them to -1...1, which keeps the dot symmetric: at
            // size 64, x = 0 gives about -0.98 and x = 63 about 0.98.
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = Math::Clamp01(1 - r);
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The smoothstep curve flattens the falloff at centre and rim, so no edge shows: a =
            // 0.5 gives 0.5 and a = 0.25 about 0.16.
            p[3] = uint8_t(std::lround(a * a * (3 - 2 * a) * 255));
        }
    return px;
}
}  // namespace

GLuint GlMakeTexture(int w, int h, const std::vector<uint8_t>& rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed, so no row padding may be assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Additive draws leave destination alpha untouched. Alpha draws over an opaque target keep it at
// 1: a source alpha of 0.25 gives 0.25 + 1 * 0.75.
void GlSetBlend(const Material* m) {
    glEnable(GL_BLEND);
    // Destination alpha stays opaque so screenshots and render textures keep a solid picture.
    if (m && m->DrawParams().additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

bool GlBillboards::Init(std::string* error) {
    if (!program_.Build("colored", GlShaders::kColoredVertex, GlShaders::kColoredFragment, error))
        return false;
    viewProj_ = program_.Location("u_viewProj");
    baseColor_ = program_.Location("u_baseColor");
    // glUniform1i writes to the program in use, so this must come before the sampler is set to
    // unit 0.
    program_.Use();
    glUniform1i(program_.Location("u_mainTex"), 0);
    whiteTex_ = GlMakeTexture(1, 1, {255, 255, 255, 255});
    dotTex_ = GlMakeTexture(64, 64, SoftDot(64));
    // The float counts follow Vertex: position 3, uv 2, colour 4. They must change together with
    // it.
    stream_.Create(sizeof(Vertex), {3, 2, 4}, true);
    return true;
}

void GlBillboards::Release() {
    program_.Destroy();
    stream_.Destroy();
    for (GLuint* tex : {&whiteTex_, &dotTex_})
        if (*tex) glDeleteTextures(1, tex);
    // Zeroed names keep a second Release from deleting the textures again.
    whiteTex_ = dotTex_ = 0;
}

float GlBillboards::CappedSize(float size, float depth, const GlBillboardView& view) {
    // Without perspective, or at or behind the camera, there is no view height to measure against,
    // so the size stays. With focalScale 2 and depth 1 the view is 1 unit high and a particle is
    // capped at 0.12.
    if (view.focalScale <= 0 || depth <= 0) return size;
    // The view is 2 * depth / focalScale high at that depth.
    return std::min(size, kMaxViewFraction * 2.0f * depth / view.focalScale);
}

float GlBillboards::NearFade(float depth, const GlBillboardView& view) {
    if (view.focalScale <= 0) return 1.0f;
    // With the near plane at 0.3, depth 0.6 gives 0.3 / 0.6 = 0.5; anything nearer than the plane
    // gives 0.
    return Math::Clamp01((depth - view.nearClip) / kNearFade);
}

int GlBillboards::DrawParticles(const ParticleSystem& ps, const GlBillboardView& view, GlResources& resources,
                                int& particleCount) {
    vertices_.clear();
    indices_.clear();
    const bool local = ps.simulationSpace == ParticleSimulationSpace::Local;
    const Mat4& toWorld = ps.node()->LocalToWorld();
    for (const Particle& p : ps.Particles()) {
        // Local particles follow the node through its matrix; otherwise positions are already in
        // world space.
        const Vec3 center = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        // Depth is measured along the forward axis, not as straight distance, to match the near
        // plane and the view height.
        const float depth = glm::dot(center - view.position, view.forward);
        Color c = ps.CurrentColor(p);
        c.a *= NearFade(depth, view);
        // Invisible particles add no geometry, yet still count in particleCount below.
        if (c.a <= 0.0f) continue;
        const float half = CappedSize(ps.CurrentSize(p), depth, view) * 0.5f;
        const Vec3 r = view.right * half, u = view.up * half;
        const uint32_t base = uint32_t(vertices_.size());
        // Corners run from bottom left to bottom right, top right and top left; v is 1 at the
        // bottom, so the image's first row lands on top.
        vertices_.push_back({center - r - u, {0, 1}, c});
        vertices_.push_back({center + r - u, {1, 1}, c});
        vertices_.push_back({center + r + u, {1, 0}, c});
        vertices_.push_back({center - r + u, {0, 0}, c});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    particleCount += ps.ParticleCount();
    const Material* m = ps.material.Get();
    const Texture* texture = m ? m->DrawParams().mainTexture : nullptr;
    return Draw(m, texture ? resources.TextureName(texture, dotTex_) : dotTex_, view);
}

int GlBillboards::DrawTrail(const TrailRenderer& trail, const GlBillboardView& view, GlResources& resources) {
    vertices_.clear();
    indices_.clear();
    const auto points = trail.Points();
    if (points.empty()) return 0;
    const Vec3 head = trail.node()->Position();
    // Oldest recorded point first, then the node itself while it emits and has moved on.
    const bool withHead = trail.emitting && Math::Distance(head, points.back().position) > 1e-4f;
    const size_t count = points.size() + (withHead ? 1 : 0);
    // A ribbon needs two points to have a direction.
    if (count < 2) return 0;
    auto position = [&](size_t i) { return i < points.size() ? points[i].position : head; };
    // Gives the first point a usable side even if the trail starts out running straight at the
    // camera.
    Vec3 side = view.right;
    for (size_t i = 0; i < count; ++i) {
        const Vec3 p = position(i);
        // Uses the neighbours on both sides, so a bend is shared between segments; the two ends
        // use their single neighbour.
        const Vec3 tangent = position(std::min(i + 1, count - 1)) - position(i > 0 ? i - 1 : 0);
        // A ribbon faces the camera; where it runs straight at it, the last side is kept.
        if (const Vec3 s = Math::Normalized(glm::cross(tangent, view.position - p)); Math::SqrLength(s) > 0)
            side = s;
        // The live head counts as age 0 and so takes the start width and colour.
        const float age = i < points.size() ? trail.AgeFraction(points[i]) : 0.0f;
        const float half = Math::LerpUnclamped(trail.startWidth, trail.endWidth, age) * 0.5f;
        const Color c = Color::Lerp(trail.startColor, trail.endColor, age);
        vertices_.push_back({p - side * half, {age, 0}, c});
        vertices_.push_back({p + side * half, {age, 1}, c});
        if (i > 0) {
            const uint32_t b = uint32_t(i * 2);
            // Joins the previous pair of vertices to this one with two triangles: at i = 1, b is 2
            // and the indices are 0, 1, 2 and 2, 1, 3.
            indices_.insert(indices_.end(), {b - 2, b - 1, b, b, b - 1, b + 1});
        }
    }
    const Material* m = trail.DrawnMaterial(0);
    const Texture* texture = m ? m->DrawParams().mainTexture : nullptr;
    return Draw(m, resources.TextureName(texture, whiteTex_), view);
}

int GlBillboards::Draw(const Material* m, GLuint texture, const GlBillboardView& view) {
    if (indices_.empty()) return 0;
    program_.Use();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    const Color base = m ? m->DrawParams().baseColor : Color::White();
    glUniform4f(baseColor_, base.r, base.g, base.b, base.a);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Blending stays on and culling off after the draw; later passes must set what they need.
    GlSetBlend(m);
    glDisable(GL_CULL_FACE);
    // The element buffer binding belongs to the vertex array, so the array must be bound before
    // the indices are uploaded.
    glBindVertexArray(stream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    return 1;
}
