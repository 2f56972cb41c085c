#pragma once
// A vertex array over buffers refilled every draw (internal to the GPU backend): its attributes are
// floats, tightly packed in the order given.
#include "engine/render/gl/gl_api.h"

#include <initializer_list>

struct GlVertexStream {
    GLuint vao = 0, vbo = 0, ibo = 0;

    /// Attribute i has floatsPerAttribute[i] floats; `indexed` adds an index buffer.
    void Create(GLsizei stride, std::initializer_list<GLint> floatsPerAttribute, bool indexed);
    void Destroy();
};
