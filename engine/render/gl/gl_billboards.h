#pragma once
// Particles and trails (internal to the GPU backend): camera-facing quads and ribbons built on the
// CPU each frame into one stream buffer and drawn blended. A particle is kept to a small part of
// the view however close to the camera it flies, and fades out as it nears the lens, so a hit
// right in front of the camera never hides the screen.
#include "engine/render/gl/gl_api.h"

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_vertex_stream.h"

class GlResources;
class Material;
class ParticleSystem;
class TrailRenderer;

/// The camera the billboards face.
struct GlBillboardView {
    Mat4 viewProj{1.0f};
    Vec3 position{0.0f}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    /// Projection's y scale (1 / tan(half the vertical field of view)); 0 for orthographic.
    float focalScale = 0;
    float nearClip = 0.3f;
};

class GlBillboards {
public:
    /// Largest part of the view height one particle may cover.
    static constexpr float kMaxViewFraction = 0.12f;
    /// Distance past the near plane over which particles fade in, in world units.
    static constexpr float kNearFade = 0.6f;

    bool Init(std::string* error);
    void Release();

    /// World size of a particle of `size` at `depth` in front of the camera after the view cap.
    static float CappedSize(float size, float depth, const GlBillboardView& view);
    /// 0 at the near plane, 1 from kNearFade beyond it.
    static float NearFade(float depth, const GlBillboardView& view);

    /// Returns the draw calls made (0 or 1).
    int DrawParticles(const ParticleSystem& ps, const GlBillboardView& view, GlResources& resources,
                      int& particleCount);
    int DrawTrail(const TrailRenderer& trail, const GlBillboardView& view, GlResources& resources);

private:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Color color;
    };
    int Draw(const Material* material, GLuint texture, const GlBillboardView& view);

    GlProgram program_;
    GLint viewProj_ = -1, baseColor_ = -1;
    GlVertexStream stream_;
    GLuint whiteTex_ = 0, dotTex_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

/// Sets the blend state of a transparent draw (alpha, or additive for particle materials that ask).
void GlSetBlend(const Material* m);
/// GL name of a 1 x 1 or larger RGBA8 texture with linear filtering and clamped edges.
GLuint GlMakeTexture(int w, int h, const std::vector<uint8_t>& rgba);
