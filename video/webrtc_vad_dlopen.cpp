#include <dlfcn.h>

#include "video/webrtc_vad.h"

namespace {

template <typename Function>
bool find_symbol(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool load_library(WebRtcVad& vad) {
    // The 0.3 series, which exports the detector's C interface.
    void* library = dlopen("libwebrtc_audio_processing.so.1", RTLD_NOW | RTLD_LOCAL);
    return library != nullptr && find_symbol(library, "WebRtcVad_Create", vad.create) &&
           find_symbol(library, "WebRtcVad_Free", vad.free) && find_symbol(library, "WebRtcVad_Init", vad.init) &&
           find_symbol(library, "WebRtcVad_set_mode", vad.set_mode) &&
           find_symbol(library, "WebRtcVad_Process", vad.process);
}

}  // namespace

// Opened once, by whichever thread comes first while the others wait.
const WebRtcVad* load_webrtc_vad() {
    static WebRtcVad vad;
    static const bool loaded = load_library(vad);
    return loaded ? &vad : nullptr;
}
