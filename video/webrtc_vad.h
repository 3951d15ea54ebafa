#pragma once
#include <cstddef>
#include <cstdint>

// WebRTC's voice activity detector through its C interface: loaded from Debian's
// library at run time on Linux, compiled in on Windows.
struct WebRtcVadInst;

struct WebRtcVad {
    WebRtcVadInst* (*create)();
    void (*free)(WebRtcVadInst* handle);
    int (*init)(WebRtcVadInst* handle);
    int (*set_mode)(WebRtcVadInst* handle, int mode);
    // 1 speech, 0 none, -1 a rate or frame length it does not take.
    int (*process)(WebRtcVadInst* handle, int rate, const std::int16_t* frame, std::size_t length);
};

// The Debian package of the library, for the message when it is missing.
constexpr const char* webrtc_vad_package = "libwebrtc-audio-processing1";

// Null when the library is not installed.
const WebRtcVad* load_webrtc_vad();
