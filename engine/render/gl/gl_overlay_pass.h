#pragma once
// The screen overlays (UI draw lists) drawn over the composed picture, in screen points, one
// draw per texture batch (internal to the GPU backend).
#include "engine/render/gl/gl_api.h"

#include <string>

#include "engine/math/math.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_vertex_stream.h"

class GlResources;
class RenderScene;

class GlOverlayPass {
public:
    bool Init(std::string* error);
    void Release();

    /// Draws into the bound framebuffer within `viewport` (x, y from the bottom, width, height in
    /// output pixels). Returns the draw calls made.
    int Render(const RenderScene& scene, GlResources& resources, const Vec4& viewport);

private:
    GlProgram program_;
    GLint screenSize_ = -1;
    GlVertexStream stream_;
    GLuint whiteTex_ = 0, linear_ = 0, nearest_ = 0;
};
