#pragma once
// An offscreen colour + depth target, optionally multisampled (resolved into its colour texture).
// Internal to the GPU backend.
#include "engine/render/gl/gl_api.h"

class GlTarget {
public:
    GlTarget() = default;
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;
    ~GlTarget() { Destroy(); }

    /// (Re)creates the target when its size or sample count differ; false when the driver refuses.
    bool Ensure(int width, int height, int samples, bool depth);
    void Destroy();
    /// Binds the framebuffer to draw into (the multisampled one when there is one).
    void BindForDrawing() const;
    /// Copies the multisampled picture into the colour texture (nothing to do without MSAA).
    void Resolve() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }
    GLuint ColorTexture() const { return color_; }
    /// Single-sample framebuffer holding the colour texture (the resolved picture).
    GLuint Framebuffer() const { return fbo_; }

private:
    int width_ = 0, height_ = 0, samples_ = 0;
    int requested_ = 0;  // samples asked for (samples_ is what the driver allows)
    bool depth_ = false;
    GLuint fbo_ = 0, color_ = 0, depthRb_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
};
