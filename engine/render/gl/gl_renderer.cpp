/*
 * Runs a whole frame on the GPU, from the world's cameras to the window. Init prepares the passes
 * and subscribes to the Render phase; each phase call then leads through Render to Impl::Frame,
 * which draws the cameras, composes the output and presents it. The output target keeps the
 * finished picture afterwards, and ReadPixels and screenshots read it from there. The passes share
 * one GlResources, so a mesh or texture is uploaded once for all of them.
 */
#include "engine/render/gl/gl_renderer.h"

#include "engine/render/gl/gl_api.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_debug_lines.h"
#include "engine/render/gl/gl_overlay_pass.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_scene_pass.h"
#include "engine/render/gl/gl_shadow_pass.h"
#include "engine/render/gl/gl_target.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"

namespace {
constexpr int kRenderOrder = 100;  // after Render subscribers that fill overlays
}  // namespace

struct GlRenderer::Impl {
    explicit Impl(World& w) : world(w) {}

    World& world;
    GlResources resources;
    GlShadowPass shadows;
    GlScenePass scenePass;
    GlOverlayPass overlays;
    GlDebugLines debugLines;
    GlTarget scene, output;
    int outW = 540, outH = 960;
    int maxTargetSize = 4096, maxTextureSize = 4096;
    bool present = true;
    bool ready = false;
    bool subscribed = false;
    GlRenderer::Stats stats;
    std::vector<Camera*> cameras;  // reused every frame

    bool Init(std::string* error);
    void Release();
    void Frame();
    Vec4 ScreenRect() const;
    void RenderCamera(const Camera& cam, GlTarget& target, bool flipY);
};

bool GlRenderer::Impl::Init(std::string* error) {
    // Every failure goes through here, so passes that were already set up are freed again before
    // Init returns false.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Release();
        return false;
    };
#ifndef __EMSCRIPTEN__  // a WebGL 2 context is OpenGL ES 3.0 by definition
    // The version comes as major times ten plus minor: 33 is 3.3, and 30 is 3.0.
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30)
        return fail("OpenGL 3.3 core or OpenGL ES 3.0 is needed, the context has " +
                    std::to_string(version / 10) + "." + std::to_string(version % 10));
#endif
    std::string why;
    if (!shadows.Init(&why) || !scenePass.Init(&why) || !overlays.Init(&why) || !debugLines.Init(&why))
        return fail(why);
    glUseProgram(0);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxTargetSize);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        return fail("OpenGL error " + std::to_string(e) + " while setting up");
    // Set last, because Release withdraws the ScreenCapture flag only when this is true.
    ready = true;
    ScreenCapture::SetBackendPresent(true);
    return true;
}

void GlRenderer::Impl::Release() {
    if (ready) ScreenCapture::SetBackendPresent(false);
    ready = false;
    resources.Release();
    shadows.Release();
    scenePass.Release();
    overlays.Release();
    debugLines.Release();
    scene.Destroy();
    output.Destroy();
}

// Fits the display into the output at one scale and centres it. A 1080 x 1080 display in a 540 x
// 960 output has scale min(0.5, 0.89) = 0.5, so the result is x 0, y 210, width 540, height 540.
Vec4 GlRenderer::Impl::ScreenRect() const {
    const float sw = float(std::max(1, Display::Width())), sh = float(std::max(1, Display::Height()));
    const float scale = std::min(outW / sw, outH / sh);
    const float w = std::round(sw * scale), h = std::round(sh * scale);
    return {std::floor((outW - w) / 2), std::floor((outH - h) / 2), w, h};
}

void GlRenderer::Impl::Frame() {
    stats = {};
    const RenderScene& renderScene = RenderScene::Of(world);
    const auto quality = RenderQuality::Current();

    const float scale = Math::Clamp(quality->renderScale, 0.1f, 2.0f);
    // The render scale changes only the 3D picture: 540 points at scale 1.5 give 810 pixels. The
    // clamp keeps the size between one pixel and what the driver can allocate.
    const int sw = Math::Clamp(int(std::lround(Display::Width() * scale)), 1, maxTargetSize);
    const int sh = Math::Clamp(int(std::lround(Display::Height() * scale)), 1, maxTargetSize);
    // Only 2, 4 and 8 are passed on; any other setting, such as 3 or 0, turns multisampling off.
    // The statistics below take the count from the target itself.
    const int samples = quality->msaaSamples == 2 || quality->msaaSamples == 4 || quality->msaaSamples == 8
                            ? quality->msaaSamples
                            : 1;
    // Ensure runs every frame, so a new output size or quality setting takes effect here. If
    // either target fails, the frame ends with nothing drawn and zeroed statistics.
    if (!output.Ensure(outW, outH, 1, false) || !scene.Ensure(sw, sh, samples, true)) {
        Log::Error("GlRenderer: cannot create the {} x {} frame targets", sw, sh);
        return;
    }
    stats.sceneWidth = sw;
    stats.sceneHeight = sh;
    stats.msaaSamples = scene.Samples();

    // A copy, since the sort below must not reorder the scene's own list.
    cameras.assign(renderScene.Cameras().begin(), renderScene.Cameras().end());
    // Render-texture cameras first (the screen may show their pictures), then by depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool at = bool(a->targetTexture), bt = bool(b->targetTexture);
        if (at != bt) return at;
        // The sort is stable, so cameras of equal depth keep the scene's order. Higher depth draws
        // later and so on top.
        return a->depth < b->depth;
    });

    bool screenDrawn = false;
    for (Camera* cam : cameras) {
        if (RenderTexture* rt = cam->targetTexture.Get()) {
            GlTarget* target = resources.TargetFor(*rt);
            // A camera whose target cannot be made is left out and not counted.
            if (!target) continue;
            RenderCamera(*cam, *target, true);
            // Resolved at once, so that cameras later in the order can sample the finished
            // picture.
            target->Resolve();
        } else {
            // The shared target is cleared once, before the first screen camera. Later cameras
            // draw over that picture and clear only what their own flags ask for.
            if (!screenDrawn) {
                scene.BindForDrawing();
                glClearColor(0, 0, 0, 1);
                glDepthMask(GL_TRUE);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            RenderCamera(*cam, scene, false);
            screenDrawn = true;
        }
        ++stats.cameras;
    }
    scene.Resolve();

    // Compose: the scene letterboxed into the output, then the overlays.
    const Vec4 rect = ScreenRect();
    glBindFramebuffer(GL_FRAMEBUFFER, output.Framebuffer());
    glViewport(0, 0, outW, outH);
    // An enabled scissor test would cut both the clear and the blits below.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (screenDrawn) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output.Framebuffer());
        // ScreenRect counts y from the top, GL from the bottom. With an output 961 high and a rect
        // at y 210 of height 540, y0 is 961 - 210 - 540 = 211.
        const GLint x0 = GLint(rect.x), y0 = GLint(outH - rect.y - rect.w);
        glBlitFramebuffer(0, 0, sw, sh, x0, y0, x0 + GLint(rect.z), y0 + GLint(rect.w), GL_COLOR_BUFFER_BIT,
                          sw == GLint(rect.z) && sh == GLint(rect.w) ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, output.Framebuffer());
    // Drawn after the scene was scaled, so the UI has the output's full resolution whatever the
    // render scale is. The rect gets the same flip of y as the blit.
    stats.drawCalls += overlays.Render(RenderScene::Of(world), resources,
                                       {rect.x, float(outH) - rect.y - rect.w, rect.z, rect.w});

    // Without presenting, the frame still ends up in the output target, where ReadPixels finds it.
    if (present) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, output.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, outW, outH, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
#ifndef __EMSCRIPTEN__  // in WebGL the check waits for the GPU to finish the frame
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        Log::Warning("GlRenderer: OpenGL error {} in the frame", e);
#endif
}

// Draws one camera into `target`. The shadow pass comes first because the scene pass samples its
// atlas and reads its layout. Draw counts add up over the cameras, while shadowCascades holds the
// value of the last camera that had shadows.
void GlRenderer::Impl::RenderCamera(const Camera& cam, GlTarget& target, bool flipY) {
    const bool shadowsOn = shadows.Render(world, resources, cam, maxTextureSize, stats.shadowDrawCalls);
    if (shadowsOn) stats.shadowCascades = shadows.Layout().count;
    GlScenePass::Counts counts;
    scenePass.Render(world, resources, cam, target, flipY, shadows, shadowsOn, counts);
    // Over the finished picture of this camera, still depth-tested against it.
    debugLines.Draw(world, scenePass.ViewProj());
    stats.drawCalls += counts.drawCalls;
    stats.particles += counts.particles;
}

// -------------------------------------------------------------------------------------------------

GlRenderer::GlRenderer(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {}

GlRenderer::~GlRenderer() {
    if (impl_->subscribed) world_.Unsubscribe(this);
    // Without a context the GPU objects cannot be freed any more; Shutdown should have run.
    if (impl_->ready) ScreenCapture::SetBackendPresent(false);
}

// Calling it again while ready does nothing. The subscribed flag keeps the world from getting a
// second subscription.
bool GlRenderer::Init(std::string* error) {
    if (impl_->ready) return true;
    if (!impl_->Init(error)) return false;
    if (!impl_->subscribed) world_.Subscribe(WorldPhase::Render, this, kRenderOrder);
    impl_->subscribed = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (impl_->subscribed) world_.Unsubscribe(this);
    impl_->subscribed = false;
    impl_->Release();
}

bool GlRenderer::IsReady() const {
    return impl_->ready;
}

// Takes effect at the next frame, when the output target is resized. Until then ReadPixels reports
// the size of the target, not this one.
void GlRenderer::SetOutputSize(int width, int height) {
    impl_->outW = std::max(1, width);
    impl_->outH = std::max(1, height);
}

Vec4 GlRenderer::ScreenRect() const {
    return impl_->ScreenRect();
}
void GlRenderer::SetPresentToWindow(bool present) {
    impl_->present = present;
}

// The request is taken only after the frame is drawn, so the file shows this very frame. While the
// renderer is not ready, the request stays pending.
void GlRenderer::Render() {
    if (!impl_->ready) return;
    impl_->Frame();
    if (const std::string file = ScreenCapture::TakeRequest(); !file.empty()) SaveScreenshot(file);
}

void GlRenderer::OnPhase(WorldPhase phase) {
    if (phase == WorldPhase::Render) Render();
}

// Gives false, with the arguments untouched, before Init or before the first frame has made the
// output target.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!impl_->ready || !impl_->output.Framebuffer()) return false;
    width = impl_->output.Width();
    height = impl_->output.Height();
    rgba.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->output.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up.
    const size_t row = size_t(width) * 4;
    // Swaps rows from both ends inwards. With 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // row stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + ptrdiff_t(y * row), rgba.begin() + ptrdiff_t((y + 1) * row),
                         rgba.begin() + ptrdiff_t((height - 1 - y) * row));
    // Blending can leave any alpha in the target, so it is overwritten to make the picture opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::SaveScreenshot(const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("GlRenderer: no frame to save to \"{}\"", file);
        return false;
    }
    return ScreenCapture::WritePng(file, w, h, rgba);
}

const GlRenderer::Stats& GlRenderer::LastStats() const {
    return impl_->stats;
}
