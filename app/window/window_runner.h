#pragma once
// The windowed runner: an SDL2 window with an OpenGL 3.3 core context, the GPU renderer on the
// World, mouse and touch turned into pointer events (PointerInput), and the frame loop driven by
// real time. The window is portrait (540 x 960 by default) and resizable; when the display poses
// as a phone (Display::Pose), the window keeps the phone's aspect and shows a scaled picture of
// its screen.
#include <functional>
#include <string>

class World;

struct WindowOptions {
    std::string title = "Fling";
    /// Window size in screen points; a posed display keeps its aspect at this height.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    /// No visible window (renders offscreen; for tests and tools).
    bool hidden = false;
    /// Stops after this many frames (0: until the window closes).
    long frames = 0;
    /// Seconds per frame handed to the World instead of the real clock, with no frame pacing
    /// (0: real time, paced to Time::TargetFrameRate or the refresh rate).
    double fixedFrameTime = 0;
    /// The UI ignores the mouse while another window has the focus. Off for tests and the bot: they
    /// feed input themselves, and test windows share one display and take its focus in turns.
    bool followFocus = false;
    /// PNG of the last frame, written as the loop ends ("" for none).
    std::string screenshot;
};

/// Exit codes of RunWindow.
inline constexpr int kWindowOk = 0;
inline constexpr int kWindowScreenshotFailed = 1;
inline constexpr int kWindowUnavailable = 2;

/// Runs `world` in a window until it closes, `options.frames` have run or `perFrame` (called
/// after every frame, before the picture is shown) returns false. Returns kWindowOk, or
/// kWindowUnavailable (logged) when no window or GL context can be made.
int RunWindow(World& world, const WindowOptions& options, const std::function<bool()>& perFrame = {});

/// Draws the world's current state once into a hidden window of `width` x `height` pixels and
/// saves it as PNG, without advancing the world (headless runs with a screenshot).
int RenderScreenshot(World& world, const std::string& file, int width, int height);

/// True when a window can be opened here (a display server or SDL_VIDEODRIVER=offscreen);
/// otherwise false with the reason.
bool CanOpenWindow(std::string* reason);
