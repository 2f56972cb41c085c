/*
 * Holds at most one pending screenshot path in state shared by the whole process.
 * CaptureScreenshot stores it, TakeRequest hands it over and WritePng encodes the pixels. Requests
 * are kept only after SetBackendPresent(true), and withdrawing the backend discards a waiting one.
 */
#include "engine/render/screen_capture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <utility>

#include "engine/core/log.h"

namespace {
struct CaptureState {
    std::string pending;
    bool backend = false;
};
CaptureState& State() {
    static CaptureState state;
    return state;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(std::string file) {
    if (!State().backend) {
        Log::Warning("ScreenCapture: no GPU renderer (headless run); \"{}\" is not written", file);
        return;
    }
    // A second request before TakeRequest replaces the first.
    State().pending = std::move(file);
}

std::string ScreenCapture::TakeRequest() {
    // Empties the request while reading it, so one request is not handed out twice.
    return std::exchange(State().pending, {});
}

bool ScreenCapture::WritePng(const std::string& file, int width, int height, std::span<const uint8_t> rgba) {
    // The cast makes the product size_t; 256 x 256 needs 262144 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        Log::Error("ScreenCapture: {}: no picture to write ({} x {})", file, width, height);
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("ScreenCapture: cannot write \"{}\"", file);
        return false;
    }
    return true;
}

void ScreenCapture::SetBackendPresent(bool present) {
    State().backend = present;
    if (!present) State().pending.clear();
}
