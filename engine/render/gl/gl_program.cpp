/*
 * Compiles a vertex and a fragment shader behind a common prelude, links them and owns the
 * resulting GL program. Build reports failure through its return value and the driver's log, and
 * leaves the object empty in that case. Destroying needs the GL context the program was made in.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

#include "engine/render/gl/gl_shaders.h"

namespace {
// Returns the shader name, or 0 after writing the stage and log to `error`. The two strings are
// compiled as one source, prelude first.
GLuint Compile(GLenum stage, const char* source, const char* name, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* parts[2] = {GlShaders::kPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so log.data() is a terminated string even when the driver reports no log.
    std::vector<char> log(size_t(std::max(1, length)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error)
        *error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                 " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}
}  // namespace

GlProgram::~GlProgram() {
    Destroy();
}

void GlProgram::Destroy() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment, std::string* error) {
    // Rebuilding drops the former program first, so a failed Build leaves none.
    Destroy();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(std::max(1, length)));
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    if (error) *error = std::string(name) + " program: " + log.data();
    Destroy();
    return false;
}
