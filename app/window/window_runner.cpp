/*
 * Runs a World in an SDL window with an OpenGL context, or renders it once into a hidden one for a
 * screenshot. RunWindow opens a GlWindow, initialises the renderer on its context, then repeats
 * one frame function: drain SDL events, advance the world, call the caller's hook, swap buffers
 * and wait out the rest of the frame. Events pass through PointerTranslator, which maps window
 * positions to screen pixels. On the desktop a plain loop drives the frames; under Emscripten the
 * browser does. The renderer must shut down before the window goes, since its context belongs to
 * the window.
 */
#include "app/window/window_runner.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/application_focus.h"
#include "engine/platform/application_pause.h"
#include "engine/platform/display.h"
#include "engine/platform/low_memory.h"
#include "engine/platform/pointer_input.h"
#include "engine/render/gl/gl_renderer.h"

namespace {
/// SDL tries Wayland first and complains on X-only machines (Xvfb): pick X11 there.
void ChooseVideoDriver() {
    // A driver chosen through the environment is left alone. For the two display variables an
    // empty value counts as unset.
    if (std::getenv("SDL_VIDEODRIVER")) return;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if ((!wayland || !*wayland) && x11 && *x11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

/// Opens SDL's video subsystem once for the whole process: closing and reopening the X11
/// connection for every window has been seen to fail now and then under Xvfb.
bool InitVideo(std::string* reason) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // The driver choice and the hints have to be in place before the subsystem starts.
    ChooseVideoDriver();
    // Touch and mouse stay apart: the mouse is pointer 0, fingers are their own pointers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = std::string("no video device: ") + SDL_GetError();
        return false;
    }
    return true;
}

#ifdef __EMSCRIPTEN__
// OpenGL ES 3.0 is WebGL 2.
constexpr int kGlProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr int kGlMinorVersion = 0;
#else
constexpr int kGlProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr int kGlMinorVersion = 3;
#endif

/// Adaptive vsync first, plain vsync else; without either the loop paces itself.
void SetSwapInterval(bool vsync) {
#ifdef __EMSCRIPTEN__
    (void)vsync;  // the browser paces its frames to the display itself
#else
    // An interval of -1 asks for adaptive vsync; a non-zero result means it is not supported, and
    // 1 is tried next.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync) SDL_GL_SetSwapInterval(0);
#endif
}

/// The SDL window and its GL context; closes both when it goes.
class GlWindow {
public:
    // The context goes before the window it was made for. Either may be null when Open failed part
    // way.
    ~GlWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool Open(const WindowOptions& o, std::string* reason) {
        if (!InitVideo(reason)) return false;
        // SDL applies these attributes when the window and context are created, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinorVersion);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

        int w = std::max(1, o.width), h = std::max(1, o.height);
        // A posed screen keeps the requested height and derives the width from its shape:
        // 1080x2400 with a height of 1600 gives 1600 * 1080 / 2400 = 720.
        if (Display::IsPosed())
            w = std::max(1, int(std::lround(double(h) * Display::NativeWidth() / Display::NativeHeight())));
        // Keep the window on the screen it opens on.
        SDL_Rect usable;
        // A hidden window is not shrunk, since it need not fit a screen.
        if (!o.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // One factor for both sides keeps the shape, and the 1.0 prevents enlarging. A
            // 720x1600 window on 1280x800 usable points gets min(1, 1.78, 0.5) = 0.5 and becomes
            // 360x800.
            const double fit = std::min({1.0, double(usable.w) / w, double(usable.h) / h});
            w = std::max(1, int(w * fit));
            h = std::max(1, int(h * fit));
        }
        // With high DPI allowed, the drawable can have more pixels than the window has points, so
        // the two sizes are queried separately below.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (o.resizable && !o.hidden) flags |= SDL_WINDOW_RESIZABLE;
        window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            if (reason) *reason = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            if (reason) *reason = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent.
        SetSwapInterval(o.vsync);
        return true;
    }

    SDL_Window* Window() const { return window_; }

    /// Tells the Display what the window shows; returns the drawable size.
    std::pair<int, int> ReportSize() const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // SDL returns a negative index on failure; the first display is used then.
        const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
        float dpi = 0;
        // 96 dpi stands in when SDL has no usable value.
        if (SDL_GetDisplayDPI(index, &dpi, nullptr, nullptr) != 0 || dpi <= 0) dpi = 96;
        SDL_DisplayMode mode;
        RefreshRate rate{60, 1};
        // SDL gives a refresh rate of 0 when it is unspecified; the 60 Hz set above stays in that
        // case.
        if (SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
            rate = {uint32_t(mode.refresh_rate), 1};
        Display::ReportWindow(dw, dh, dpi, rate);
        return {dw, dh};
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

/// Turns SDL mouse and touch events into pointer events in screen pixels.
class PointerTranslator {
public:
    /// `trackFocus`: report the window's focus to the UI input.
    PointerTranslator(SDL_Window* window, const GlRenderer& renderer, bool trackFocus)
        : window_(window), renderer_(renderer), trackFocus_(trackFocus) {}

    // Mouse events become pointer 0 and fingers get ids from 1 up. Events of other kinds fall
    // through without effect, so the frame loop can pass in whatever it polls.
    void Handle(const SDL_Event& e) {
        const double now = Time::UnscaledSinceStart();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes up from touches are dropped, as the finger events
                // already report them.
                if (e.button.which == SDL_TOUCH_MOUSEID) return;
                if (e.button.button != SDL_BUTTON_LEFT) {
                    PushOtherButton(e.button, PointerPhase::Down, now);
                    return;
                }
                mouseDown_ = true;
                PointerInput::Push(
                    {PointerPhase::Down, 0, FromWindow(float(e.button.x), float(e.button.y)), now});
                break;
            case SDL_MOUSEMOTION:
                // Motion counts as a drag while the left button is held; hovering pushes nothing.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
                PointerInput::Push(
                    {PointerPhase::Move, 0, FromWindow(float(e.motion.x), float(e.motion.y)), now});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) return;
                if (e.button.button != SDL_BUTTON_LEFT) {
                    PushOtherButton(e.button, PointerPhase::Up, now);
                    return;
                }
                // A release without a press seen here is dropped, so the input does not get an Up
                // without its Down.
                if (!mouseDown_) return;
                mouseDown_ = false;
                PointerInput::Push(
                    {PointerPhase::Up, 0, FromWindow(float(e.button.x), float(e.button.y)), now});
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
                PointerInput::PushScroll(Vec2(float(e.wheel.x), float(e.wheel.y)));
                break;
            case SDL_WINDOWEVENT:
                if (!trackFocus_) return;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ApplicationFocus::Set(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ApplicationFocus::Set(false);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 1, h = 1;
                SDL_GetWindowSize(window_, &w, &h);
                // SDL gives finger positions as fractions of the window. Scaling them to window
                // points lets fingers share the mouse's conversion.
                const Vec2 p = FromWindow(e.tfinger.x * w, e.tfinger.y * h);
                const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                // A move or release of a finger whose press was not seen has no id and is ignored.
                if (id < 0) return;
                const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
                PointerInput::Push({phase, id, p, now});
                // The id is freed after the Up has been pushed, so a later finger can take it.
                if (phase == PointerPhase::Up)
                    std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
                break;
            }
            default:
                break;
        }
    }

private:
    /// Right and middle buttons are for the UI only; other buttons are dropped.
    void PushOtherButton(const SDL_MouseButtonEvent& b, PointerPhase phase, double now) {
        if (b.button != SDL_BUTTON_RIGHT && b.button != SDL_BUTTON_MIDDLE) return;
        const PointerButton button =
            b.button == SDL_BUTTON_RIGHT ? PointerButton::Right : PointerButton::Middle;
        PointerInput::Push({phase, 0, FromWindow(float(b.x), float(b.y)), now, button});
    }

    /// Window points -> drawable pixels -> the screen inside its letterbox -> screen pixels.
    Vec2 FromWindow(float x, float y) const {
        // Example for x: 100 in a window 400 points wide with an 800 pixel drawable is pixel 200.
        // If the screen starts at 40 and is 720 wide, (200 - 40) / 720 * 1080 = 240 on a 1080
        // pixel screen. The max calls guard against division by zero.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const Vec2 drawable(x * dw / std::max(1, ww), y * dh / std::max(1, wh));
        const Vec4 r = renderer_.ScreenRect();
        return {(drawable.x - r.x) / std::max(1.0f, r.z) * Display::Width(),
                (drawable.y - r.y) / std::max(1.0f, r.w) * Display::Height()};
    }

    /// Pointer ids 1, 2, ...: the smallest free one for a new finger; -1 for an unknown finger.
    int FingerId(SDL_FingerID finger, bool down) {
        // A finger that is already listed keeps its id until its release removes it.
        for (const auto& f : fingers_)
            if (f.first == finger) return f.second;
        if (!down) return -1;
        // Counts up past the ids in use: with 1 and 3 taken, the new finger gets 2.
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
            ++id;
        fingers_.emplace_back(finger, id);
        return id;
    }

    SDL_Window* window_;
    const GlRenderer& renderer_;
    bool trackFocus_;
    bool mouseDown_ = false;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
};

// The starting point of this clock is arbitrary, so the callers use differences between two
// readings.
double Seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

#ifndef __EMSCRIPTEN__
/// Frames per second the loop paces to: the target frame rate capped by the refresh rate.
double PaceRate() {
    const double refresh = Display::RefreshRate().Value() > 0 ? Display::RefreshRate().Value() : 60.0;
    const int target = Time::TargetFrameRate();
    // At 60 Hz a target of 30 gives 30 and a target of 120 gives 60; a target of 0 or less means
    // the refresh rate.
    return target > 0 ? std::min(double(target), refresh) : refresh;
}
#else
/// One frame per browser animation frame; false ends the loop.
struct BrowserLoop {
    std::function<bool()> frame;
};

// Owns the loop object. When the last frame returns false, the browser loop is cancelled first and
// the object deleted after, which also releases the window that its frame function holds.
void RunBrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    delete loop;
}
#endif
}  // namespace

bool CanOpenWindow(std::string* reason) {
#ifdef __EMSCRIPTEN__
    return InitVideo(reason);  // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string_view(driver) == "offscreen";
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The offscreen driver needs no display server, so it skips this test. For the others, failing
    // here gives a reason that tells the user what to set.
    if (!offscreen && (!x11 || !*x11) && (!wayland || !*wayland)) {
        if (reason) *reason = "no display (set DISPLAY, run under xvfb-run, or SDL_VIDEODRIVER=offscreen)";
        return false;
    }
    return InitVideo(reason);
}

// Options and hook are copied into the frame function, but the world is held by reference and must
// outlive the last frame.
int RunWindow(World& world, const WindowOptions& options, const std::function<bool()>& perFrame) {
    // The frames may run from the browser after this call has gone, so what they use is on the heap.
    auto window = std::make_shared<GlWindow>();
    std::string reason;
    if (!window->Open(options, &reason)) {
        Log::Error("RunWindow: {}", reason);
        return kWindowUnavailable;
    }
    GlRenderer& renderer = world.System<GlRenderer>();
    if (!renderer.Init(&reason)) {
        Log::Error("RunWindow: {}", reason);
        return kWindowUnavailable;
    }
    renderer.SetPresentToWindow(!options.hidden);
    // Reported before the first frame, so the Display and the renderer start from the real
    // drawable size.
    auto [drawW, drawH] = window->ReportSize();
    renderer.SetOutputSize(drawW, drawH);
    auto pointers = std::make_shared<PointerTranslator>(window->Window(), renderer,
                                                        options.followFocus && !options.hidden);

    auto frame = [&world, &renderer, options, perFrame, window, pointers, last = Seconds(),
                  count = 0L]() mutable {
        bool running = true;
        SDL_Event e;
        // All waiting events are handled before the world advances, so this frame sees the newest
        // input. A quit request still lets the current frame finish.
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
                running = false;
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
                const auto [w, h] = window->ReportSize();
                renderer.SetOutputSize(w, h);
            }
            if (e.type == SDL_APP_LOWMEMORY) LowMemory::Notify();
            if (e.type == SDL_APP_WILLENTERBACKGROUND ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED))
                ApplicationPause::Notify(true);
            if (e.type == SDL_APP_DIDENTERFOREGROUND ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED))
                ApplicationPause::Notify(false);
            pointers->Handle(e);
        }
        const double now = Seconds();
        // A fixed frame time makes the simulation independent of the real clock; otherwise the
        // time since the previous frame is used.
        world.Frame(options.fixedFrameTime > 0 ? options.fixedFrameTime : now - last);
        last = now;
        // The hook runs after the world's frame and before the swap; returning false makes this
        // the last frame.
        if (perFrame && !perFrame()) running = false;
        if (!options.hidden) SDL_GL_SwapWindow(window->Window());
        // With frames at 0 or below the count is not kept and the loop has no frame limit.
        if (options.frames > 0 && ++count >= options.frames) running = false;

#ifndef __EMSCRIPTEN__
        if (running && options.fixedFrameTime <= 0) {
            // Time spent in the swap counts too, so when vsync has already used up the frame
            // nothing is left to wait. At 60 frames per second a frame that took 5 ms leaves 11.67
            // ms, cut to a delay of 11. Runs on a fixed frame time skip this and go as fast as
            // they can.
            const double wait = 1.0 / PaceRate() - (Seconds() - now);
            if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
        }
#endif
        return running;
    };
    auto finish = [&renderer, screenshot = options.screenshot] {
        ApplicationFocus::Set(true);  // no window left to lose it to
        int result = kWindowOk;
        // The screenshot is read before the renderer shuts down, while the window held by the
        // frame function is still open.
        if (!screenshot.empty() && !renderer.SaveScreenshot(screenshot)) result = kWindowScreenshotFailed;
        renderer.Shutdown();
        return result;
    };
#ifdef __EMSCRIPTEN__
    // The browser calls the frames; this call does not return (the page lives on).
    auto* loop = new BrowserLoop{[frame = std::move(frame), finish]() mutable {
        if (frame()) return true;
        finish();
        return false;
    }};
    // The 0 ties frames to the browser's animation frames. The 1 leaves this function by
    // unwinding, which is why the loop object is on the heap.
    emscripten_set_main_loop_arg(RunBrowserFrame, loop, 0, 1);
    return kWindowOk;
#else
    while (frame()) {
    }
    return finish();
#endif
}

// Draws the world as it stands, without advancing it, in a hidden window that closes on return.
int RenderScreenshot(World& world, const std::string& file, int width, int height) {
    WindowOptions options;
    options.hidden = true;
    options.width = std::max(1, width);
    options.height = std::max(1, height);
    GlWindow window;
    std::string reason;
    if (!window.Open(options, &reason)) {
        Log::Error("RenderScreenshot: {}", reason);
        return kWindowUnavailable;
    }
    GlRenderer& renderer = world.System<GlRenderer>();
    if (!renderer.Init(&reason)) {
        Log::Error("RenderScreenshot: {}", reason);
        return kWindowUnavailable;
    }
    renderer.SetPresentToWindow(false);
    // The output takes the requested size and not the window's drawable size, so the image does
    // not depend on display scaling.
    renderer.SetOutputSize(options.width, options.height);
    renderer.Render();
    // Saved before the shutdown and reported after it, so a failed save still releases the
    // renderer.
    const bool saved = renderer.SaveScreenshot(file);
    renderer.Shutdown();
    return saved ? kWindowOk : kWindowScreenshotFailed;
}
