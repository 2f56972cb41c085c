#pragma once
// The lit shader's screen tint (internal to the GPU backend): a surface shown in one colour, its
// own brightness kept, for effects that recolour the characters.
#include <epoxy/gl.h>

class GlProgram;
struct MaterialDrawParams;

class GlScreenTint {
public:
    /// Put before the lit fragment: defines SCREEN_TINT and `vec3 ScreenTint(vec3 color)`.
    static const char* const kSource;

    void Locate(const GlProgram& program);
    /// On the program in use.
    void Set(const MaterialDrawParams& params) const;

private:
    GLint color_ = -1;
};
