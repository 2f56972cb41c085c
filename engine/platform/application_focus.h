#pragma once
// Whether the application's window has the keyboard and mouse focus. The window runner reports it;
// on desktops the UI input ignores the mouse while another window has the focus.
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

class ApplicationFocus {
public:
    /// Desktop systems, where a window can lose the focus to another one; phones always have it.
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    static constexpr bool kMatters = false;
#else
    static constexpr bool kMatters = true;
#endif

    static bool HasFocus();
    static void Set(bool focused);
};
