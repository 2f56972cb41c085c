/*
 * Records a float attribute layout in a vertex array once, so later refills of the same buffers
 * need no attribute setup.
 */
#include "engine/render/gl/gl_vertex_stream.h"

#include <cstdint>

void GlVertexStream::Create(GLsizei stride, std::initializer_list<GLint> floatsPerAttribute, bool indexed) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    if (indexed) glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is stored in the vertex array, so this must happen while vao is
    // bound.
    if (indexed) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    GLuint index = 0;
    uintptr_t offset = 0;
    for (GLint floats : floatsPerAttribute) {
        glEnableVertexAttribArray(index);
        // Sizes {2, 2, 4} give byte offsets 0, 8 and 16, needing a stride of 32.
        glVertexAttribPointer(index++, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += sizeof(float) * static_cast<uintptr_t>(floats);
    }
    glBindVertexArray(0);
}

void GlVertexStream::Destroy() {
    if (vao) glDeleteVertexArrays(1, &vao);
    for (GLuint* buffer : {&vbo, &ibo})
        if (*buffer) glDeleteBuffers(1, buffer);
    vao = vbo = ibo = 0;
}
