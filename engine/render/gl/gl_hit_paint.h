#pragma once
// The lit shader's painted surfaces (internal to the GPU backend): a mask texture chooses, texel by
// texel, among four colours and the surface's own.
#include <epoxy/gl.h>

class GlProgram;
class GlResources;
struct MaterialDrawParams;

class GlHitPaint {
public:
    /// Texture unit of the mask; units 0 and 1 hold the material's texture and the shadows.
    static constexpr int kUnit = 2;
    /// Put before the lit fragment: defines HIT_PAINT and `vec3 HitPaint(vec3 base, vec2 uv)`.
    static const char* const kSource;

    void Locate(const GlProgram& program);
    /// On the program in use; leaves texture unit 0 active.
    void Set(const MaterialDrawParams& params, GlResources& resources, GLuint fallbackTexture) const;

private:
    GLint colors_ = -1;
};
