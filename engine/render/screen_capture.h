#pragma once
// Screenshots of the frame as PNG files. A request waits for the GPU backend's next frame (the
// picture includes the UI); headless there is no backend and the request is logged and dropped.
#include <cstdint>
#include <span>
#include <string>

class ScreenCapture {
public:
    /// Saves the next rendered frame to `file` (PNG).
    static void CaptureScreenshot(std::string file);
    /// The request the GPU backend takes after drawing a frame ("" when none).
    static std::string TakeRequest();
    /// Writes RGBA8 pixels, top row first, as PNG; false (logged) when the file cannot be written.
    static bool WritePng(const std::string& file, int width, int height, std::span<const uint8_t> rgba);
    /// Set by the GPU backend while it draws frames.
    static void SetBackendPresent(bool present);
};
