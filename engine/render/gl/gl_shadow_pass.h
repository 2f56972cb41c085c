#pragma once
// The main light's shadow atlas (internal to the GPU backend): the cascades fitted to a camera,
// each tile drawn with the casters inside that cascade's light frustum, instanced.
#include "engine/render/gl/gl_api.h"

#include "engine/render/gl/gl_instances.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/shadow_cascades.h"

class Camera;
class GlResources;
class Light;
class World;

class GlShadowPass {
public:
    bool Init(std::string* error);
    void Release();

    /// Draws the atlas for `camera`; false (and nothing drawn) when the main light casts no
    /// shadow or nothing casts one. `drawCalls` grows by the draws made.
    bool Render(World& world, GlResources& resources, const Camera& camera, int maxTextureSize,
                int& drawCalls);

    const ShadowLayout& Layout() const { return layout_; }
    GLuint Texture() const { return texture_; }
    /// The light the atlas was drawn for (null when none).
    const Light* MainLight() const { return mainLight_; }

private:
    bool EnsureAtlas();

    GlProgram program_;
    GLint viewProj_ = -1;
    GlInstances instances_;
    GLuint texture_ = 0, framebuffer_ = 0;
    int width_ = 0, height_ = 0;
    ShadowLayout layout_;
    const Light* mainLight_ = nullptr;
};
