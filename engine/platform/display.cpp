/*
 * Keeps one process-wide screen state with two sizes, the device's native one and the one the game
 * renders at, which stays within 1 and native. Window reports and poses both write it, but after a
 * pose the reports are dropped until Reset. PoseFromText checks the whole text before it hands
 * over to Pose, so a bad option leaves the state alone.
 */
#include "engine/platform/display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
struct DisplayState {
    int nativeWidth = 540;
    int nativeHeight = 960;
    int width = 540;
    int height = 960;
    float dpi = 160;
    RefreshRate rate;
    bool fullScreen = true;
    bool posed = false;
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

void SetNative(DisplayState& s, int width, int height) {
    // At least 1 pixel each way, because the next report divides by the stored native size.
    width = std::max(1, width);
    height = std::max(1, height);
    // A lowered resolution stays the same fraction of the screen when the screen changes.
    const double fx = double(s.width) / s.nativeWidth, fy = double(s.height) / s.nativeHeight;
    // The ratios must be taken before this overwrites the old native size. A width of 270 on a
    // native 540 is 0.5, so a 1080 wide window gives 540.
    s.nativeWidth = width;
    s.nativeHeight = height;
    s.width = std::clamp(int(std::lround(fx * width)), 1, width);
    s.height = std::clamp(int(std::lround(fy * height)), 1, height);
}
}  // namespace

int Display::Width() {
    return State().width;
}
int Display::Height() {
    return State().height;
}
float Display::Dpi() {
    return State().dpi;
}
RefreshRate Display::RefreshRate() {
    return State().rate;
}
int Display::NativeWidth() {
    return State().nativeWidth;
}
int Display::NativeHeight() {
    return State().nativeHeight;
}
bool Display::FullScreen() {
    return State().fullScreen;
}
bool Display::IsPosed() {
    return State().posed;
}

void Display::SetResolution(int width, int height, bool fullScreen) {
    DisplayState& s = State();
    // Each axis is clamped on its own: 2000 x 480 on a 540 x 960 screen becomes 540 x 480.
    s.width = std::clamp(width, 1, s.nativeWidth);
    s.height = std::clamp(height, 1, s.nativeHeight);
    s.fullScreen = fullScreen;
}

void Display::Pose(int width, int height, float dpi, double hz) {
    DisplayState& s = State();
    s.posed = true;
    // Both sizes are set, so an earlier lowered resolution is dropped, not scaled as in SetNative.
    s.width = s.nativeWidth = std::max(1, width);
    s.height = s.nativeHeight = std::max(1, height);
    if (dpi > 0) s.dpi = dpi;
    // Rates such as 59.94 Hz are kept as a ratio over 1000.
    if (hz > 0) {
        const double whole = std::round(hz);
        // 60 gives 60/1, while 59.94 differs from 60 by 0.06 and becomes 59940/1000. The type
        // needs its global scope because the method of the same name hides it here.
        s.rate = std::fabs(hz - whole) < 1e-9 ? ::RefreshRate{uint32_t(whole), 1}
                                              : ::RefreshRate{uint32_t(std::lround(hz * 1000)), 1000};
    }
}

bool Display::PoseFromText(const char* text) {
    if (!text) return false;
    int width = 0, height = 0, consumed = 0;
    float dpi = 0;
    double hz = 0;
    // %n stores the characters read and does not count towards the result, hence 2. For
    // "1080x2340@400" consumed is 9 and rest starts at the @.
    if (std::sscanf(text, "%dx%d%n", &width, &height, &consumed) != 2 || width <= 0 || height <= 0)
        return false;
    const char* rest = text + consumed;
    if (*rest == '@') {
        int more = 0;
        if (std::sscanf(rest, "@%f%n", &dpi, &more) != 1 || dpi <= 0) return false;
        rest += more;
        if (*rest == '@') {
            if (std::sscanf(rest, "@%lf%n", &hz, &more) != 1 || hz <= 0) return false;
            rest += more;
        }
    }
    // Leftover text, such as a third @ part, rejects the option before anything is stored.
    if (*rest != '\0') return false;
    Pose(width, height, dpi, hz);
    return true;
}

void Display::ReportWindow(int width, int height, float dpi, ::RefreshRate rate) {
    DisplayState& s = State();
    if (s.posed) return;
    SetNative(s, width, height);
    if (dpi > 0) s.dpi = dpi;
    if (rate.numerator > 0 && rate.denominator > 0) s.rate = rate;
}

void Display::Reset() {
    State() = DisplayState{};
}
