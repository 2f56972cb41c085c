/*
 * Holds the one pause signal, created on first use.
 */
#include "engine/platform/application_pause.h"

Signal<bool>& ApplicationPause::OnPause() {
    static Signal<bool> signal;
    return signal;
}
