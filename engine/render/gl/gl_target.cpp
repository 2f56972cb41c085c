/*
 * Owns a framebuffer around a colour texture and, when more than one sample is granted, a second
 * multisampled framebuffer to draw into. The order of use is Ensure, BindForDrawing, the draws,
 * then Resolve before the texture is read. A GL name of 0 means "absent", and the other methods
 * choose their path by testing for it. The GL context must be current for these calls, the
 * destructor's Destroy included.
 */
#include "engine/render/gl/gl_target.h"

#include <algorithm>

bool GlTarget::Ensure(int width, int height, int samples, bool depth) {
    // Compares with the requested count, not the granted one. If 16 is asked and the driver allows
    // 8, comparing with 8 would rebuild the target on every call.
    if (fbo_ && width == width_ && height == height_ && samples == requested_ && depth == depth_) return true;
    Destroy();
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    width_ = width;
    height_ = height;
    requested_ = samples;
    // A request of 0 becomes 1. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    samples = samples_ = std::clamp(samples, 1, std::max(1, int(maxSamples)));
    depth_ = depth;

    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // With multisampling the depth buffer belongs to the multisampled framebuffer instead; this
    // one then just receives resolved colour.
    if (depth && samples == 1) {
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    if (ok && samples > 1) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        // Size and format match the colour texture, and colour and depth share one sample count;
        // the resolve and framebuffer completeness depend on this.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        if (depth) {
            glGenRenderbuffers(1, &msDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        }
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Destroy also zeroes the names and sizes, so a failed attempt is not mistaken for a ready
    // target and the next Ensure tries again.
    if (!ok) Destroy();
    return ok;
}

// depth_ may keep its old value: with fbo_ at 0, Ensure rebuilds regardless.
void GlTarget::Destroy() {
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = depthRb_ = 0;
    width_ = height_ = samples_ = requested_ = 0;
}

void GlTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    glViewport(0, 0, width_, height_);
}

void GlTarget::Resolve() const {
    if (!msFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // A multisample resolve needs equal source and destination rectangles. Depth is not copied.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves the default framebuffer bound, whereas the early return above leaves the binding
    // untouched.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
