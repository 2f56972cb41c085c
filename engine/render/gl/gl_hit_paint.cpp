/*
 * Supplies the shader function that mixes four colours by a mask, and feeds it the mask and
 * colours of a material. Locate runs once the program is linked, Set before each draw whose paint
 * differs.
 */
#include "engine/render/gl/gl_hit_paint.h"

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/material.h"

const char* const GlHitPaint::kSource = R"(
#define HIT_PAINT
uniform sampler2D u_hitTexture;
uniform vec4 u_hitColors[4];
vec3 HitPaint(vec3 base, vec2 uv) {
    vec4 mask = texture(u_hitTexture, uv);
    // Clear texels show the neutral colour, opaque black ones the surface itself.
    vec3 unpainted = mix(u_hitColors[3].rgb, base, mask.a);
    // Red, green and blue share out their colours; the painted part covers as much as they add up to.
    float sum = mask.r + mask.g + mask.b;
    vec3 painted = (u_hitColors[0].rgb * mask.r + u_hitColors[1].rgb * mask.g + u_hitColors[2].rgb * mask.b) /
                   max(sum, 1e-4);
    return mix(unpainted, painted, min(sum, 1.0));
}
)";

// The program must be in use, because glUniform1i writes the mask's unit to the current one.
void GlHitPaint::Locate(const GlProgram& program) {
    colors_ = program.Location("u_hitColors");
    glUniform1i(program.Location("u_hitTexture"), kUnit);
}

void GlHitPaint::Set(const MaterialDrawParams& p, GlResources& resources, GLuint fallbackTexture) const {
    // Flattens the four colours into the contiguous floats that glUniform4fv reads; the shader
    // uses only their rgb.
    GLfloat colors[16];
    for (int i = 0; i < 4; ++i) {
        colors[i * 4 + 0] = p.hitColors[i].r;
        colors[i * 4 + 1] = p.hitColors[i].g;
        colors[i * 4 + 2] = p.hitColors[i].b;
        colors[i * 4 + 3] = p.hitColors[i].a;
    }
    glUniform4fv(colors_, 4, colors);
    glActiveTexture(GL_TEXTURE0 + kUnit);
    glBindTexture(GL_TEXTURE_2D, resources.TextureName(p.hitTexture, fallbackTexture));
    // Later texture binds that name no unit expect unit 0.
    glActiveTexture(GL_TEXTURE0);
}
