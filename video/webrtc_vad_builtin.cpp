/*
 * Hands out the compiled-in detector as a function table, never null.
 */
#include "video/webrtc_vad.h"

#include "common_audio/vad/include/webrtc_vad.h"

const WebRtcVad* load_webrtc_vad() {
    static const WebRtcVad vad{WebRtcVad_Create, WebRtcVad_Free, WebRtcVad_Init, WebRtcVad_set_mode, WebRtcVad_Process};
    return &vad;
}
