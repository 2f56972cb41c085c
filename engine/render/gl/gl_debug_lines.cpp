/*
 * Turns the world's collected debug segments into a vertex list and draws them in one call with a
 * small colour-only shader. Init must have created the program and stream first; the vertex list
 * is rebuilt on each draw.
 */
#include "engine/render/gl/gl_debug_lines.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/debug_lines.h"

namespace {
// Locations 0 and 1 match the position and colour order of Vertex and of the stream layout set in
// Init.
const char* const kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* const kFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";
}  // namespace

bool GlDebugLines::Init(std::string* error) {
    if (!program_.Build("debug lines", kVertex, kFragment, error)) return false;
    viewProj_ = program_.Location("u_viewProj");
    stream_.Create(sizeof(Vertex), {3, 4}, false);
    return true;
}

void GlDebugLines::Release() {
    program_.Destroy();
    stream_.Destroy();
}

void GlDebugLines::Draw(World& world, const Mat4& viewProj) {
    const auto segments = DebugLines::Of(world).Segments();
    // Returns before any GL state is touched when there are no segments or no vertex array.
    if (segments.empty() || !stream_.vao) return;
    vertices_.clear();
    for (const DebugLines::Segment& s : segments) {
        vertices_.push_back({s.from, s.color});
        vertices_.push_back({s.to, s.color});
    }
    program_.Use();
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    // With blending off, a segment's alpha does not make it see-through.
    glDisable(GL_BLEND);
    glBindVertexArray(stream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // GL_LINES takes vertices in pairs, so 3 segments give 6 vertices and stay unconnected.
    glDrawArrays(GL_LINES, 0, GLsizei(vertices_.size()));
    glBindVertexArray(0);
}
