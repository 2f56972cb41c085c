#pragma once
// Draws the frame's DebugLines as plain coloured lines over the scene, depth-tested (internal to
// the GPU backend).
#include "engine/render/gl/gl_api.h"

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_vertex_stream.h"

class World;

class GlDebugLines {
public:
    bool Init(std::string* error);
    void Release();
    void Draw(World& world, const Mat4& viewProj);

private:
    struct Vertex {
        Vec3 position;
        Color color;
    };
    GlProgram program_;
    GLint viewProj_ = -1;
    GlVertexStream stream_;
    std::vector<Vertex> vertices_;
};
