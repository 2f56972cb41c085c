/*
 * Recolours a lit surface through a GLSL snippet and the one uniform that feeds it: Locate must
 * run on a linked program before Set can upload the colour there.
 */
#include "engine/render/gl/gl_screen_tint.h"

#include "engine/render/gl/gl_program.h"
#include "engine/render/material.h"

// Alpha sets the mix, 0 leaving the colour unchanged; at alpha 1, black gives 0.25 of the tint and
// white 1.5 times it.
const char* const GlScreenTint::kSource = R"(
#define SCREEN_TINT
uniform vec4 u_screenColor;
vec3 ScreenTint(vec3 color) {
    // Dark parts keep a little of the tint, so black eyes still read as tinted.
    float brightness = dot(color, vec3(0.3, 0.59, 0.11));
    return mix(color, u_screenColor.rgb * (0.25 + 1.25 * brightness), u_screenColor.a);
}
)";

void GlScreenTint::Locate(const GlProgram& program) {
    color_ = program.Location("u_screenColor");
}

void GlScreenTint::Set(const MaterialDrawParams& p) const {
    const Color c = p.screenColor;
    glUniform4f(color_, c.r, c.g, c.b, c.a);
}
