#pragma once
// A linked GLSL program (internal to the GPU backend).
#include "engine/render/gl/gl_api.h"

#include <string>

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links the prelude plus each source; false with the compiler's log in `error`.
    bool Build(const char* name, const char* vertex, const char* fragment, std::string* error);
    void Destroy();
    void Use() const { glUseProgram(id_); }
    /// -1 when the program has no such active uniform.
    GLint Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
    GLuint Id() const { return id_; }

private:
    GLuint id_ = 0;
};
