#pragma once
// The screen as the game sees it: its resolution in pixels, dpi and refresh rate. The window runner
// reports the real window; a command line can pose as a phone instead (1080 x 2340 at 400 dpi), in
// which case the window only shows a scaled picture of that screen. Headless runs keep the defaults
// (540 x 960, 160 dpi, 60 Hz) unless posed.
#include <cstdint>

struct RefreshRate {
    uint32_t numerator = 60;
    uint32_t denominator = 1;
    double Value() const { return denominator ? double(numerator) / denominator : 0.0; }
};

class Display {
public:
    /// Current screen resolution in pixels: pointer positions, UI and cameras use it. Equal to the
    /// native size until SetResolution picks a lower one.
    static int Width();
    static int Height();
    /// Dots per inch of the physical screen.
    static float Dpi();
    static ::RefreshRate RefreshRate();
    /// The device's own pixel size (the window's drawable, or the posed phone).
    static int NativeWidth();
    static int NativeHeight();

    /// The screen resolution the game renders at (clamped to 1...native); the picture is scaled to
    /// the window. `fullScreen` is kept for the caller's sake: phones are always full screen.
    static void SetResolution(int width, int height, bool fullScreen = true);
    static bool FullScreen();

    /// Poses as a device: the window runner no longer overrides these values. `dpi` and `hz` <= 0
    /// keep the current values.
    static void Pose(int width, int height, float dpi, double hz = 0);
    static bool IsPosed();
    /// Parses "1080x2340", "1080x2340@400" (dpi) or "1080x2340@400@120" (dpi and hertz) and poses.
    /// False (nothing changed) on anything else.
    static bool PoseFromText(const char* text);

    /// Called by the window runner whenever the window's drawable size or display changes; ignored
    /// for the posed values. A lowered resolution keeps its ratio to the native size.
    static void ReportWindow(int width, int height, float dpi, ::RefreshRate rate);

    /// Back to the defaults, not posed (tests).
    static void Reset();
};
