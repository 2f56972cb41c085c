#pragma once
// The operating system sending the app to the background and back. The window runner raises it
// (minimised window, SDL_APP_WILLENTERBACKGROUND on phones); the CPI test kit answers it.
#include "engine/core/signal.h"

class ApplicationPause {
public:
    /// true: going to the background; false: back in the foreground.
    static Signal<bool>& OnPause();
    static void Notify(bool paused) { OnPause().Invoke(paused); }
};
