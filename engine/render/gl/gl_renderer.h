#pragma once
// The GPU backend: a WorldSystem that draws the World's RenderScene with OpenGL 3.3 core (the
// GLES 3.0 subset) in the Render phase. The window runner creates it once it has a current GL
// context, and calls Shutdown before the context goes. Each frame: the main light's shadow
// atlas, cameras with a target texture, the screen cameras into an offscreen target sized by the
// current RenderQuality (render scale, MSAA), then that picture letterboxed into the output, the
// screen overlays (UI) on top, and the output blitted to the window.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"

class GlRenderer final : public WorldSystem {
public:
    explicit GlRenderer(World& world);
    ~GlRenderer() override;

    /// Needs a current GL context; compiles the shaders and subscribes to the Render phase.
    /// False with the reason when the context cannot do what the renderer needs.
    bool Init(std::string* error);
    /// Frees every GPU object (the context must still be current) and stops drawing. Init may
    /// follow with a new context.
    void Shutdown();
    bool IsReady() const;

    /// Pixel size of the output (the window's drawable).
    void SetOutputSize(int width, int height);
    /// Where the screen (Display::Width x Height, letterboxed) sits in the output, in output
    /// pixels from the top-left: x, y, width, height.
    Vec4 ScreenRect() const;
    /// Blit each frame to the default framebuffer (off for hidden windows).
    void SetPresentToWindow(bool present);

    /// Draws one frame now (the Render phase calls it).
    void Render();
    void OnPhase(WorldPhase phase) override;

    /// The last frame as drawn (UI included), RGBA8, top row first, opaque.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool SaveScreenshot(const std::string& file);

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int shadowDrawCalls = 0;
        int particles = 0;
        int sceneWidth = 0, sceneHeight = 0, msaaSamples = 0, shadowCascades = 0;
    };
    const Stats& LastStats() const;

private:
    struct Impl;
    World& world_;
    std::unique_ptr<Impl> impl_;
};
