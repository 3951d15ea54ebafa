/*
 * Looks up the WebRTC voice detector at run time, so a missing library gives callers a null
 * pointer instead of a load failure.
 */
#include <dlfcn.h>

#include "video/webrtc_vad.h"

namespace {

template <typename Function>
bool find_symbol(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const WebRtcVad* load_webrtc_vad() {
    static WebRtcVad vad;
    static bool tried = false, loaded = false;
    // A failed first attempt is remembered too, so later calls return null without searching
    // again.
    if (tried) return loaded ? &vad : nullptr;
    tried = true;
    // The 0.3 series, which exports the detector's C interface.
    void* library = dlopen("libwebrtc_audio_processing.so.1", RTLD_NOW | RTLD_LOCAL);
    // The chain stops at the first missing symbol, so the table is handed out only once all five
    // pointers are filled.
    loaded = library != nullptr && find_symbol(library, "WebRtcVad_Create", vad.create) &&
             find_symbol(library, "WebRtcVad_Free", vad.free) && find_symbol(library, "WebRtcVad_Init", vad.init) &&
             find_symbol(library, "WebRtcVad_set_mode", vad.set_mode) &&
             find_symbol(library, "WebRtcVad_Process", vad.process);
    return loaded ? &vad : nullptr;
}
