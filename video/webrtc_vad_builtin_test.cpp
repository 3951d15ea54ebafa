#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_audio/vad/include/webrtc_vad.h"
#include "video/audio_samples.h"
#include "video/speech_fixture_sound.h"
#include "video/webrtc_vad.h"

namespace {

// Frames on which the two detectors disagree, over the whole sound.
int disagreements(const WebRtcVad& debian, const std::vector<std::int16_t>& samples, int mode, std::size_t frame) {
    WebRtcVadInst* theirs = debian.create();
    VadInst* ours = WebRtcVad_Create();
    debian.init(theirs);
    WebRtcVad_Init(ours);
    debian.set_mode(theirs, mode);
    WebRtcVad_set_mode(ours, mode);
    int differ = 0;
    for (std::size_t at = 0; at + frame <= samples.size(); at += frame) {
        int a = debian.process(theirs, speech_sample_rate, samples.data() + at, frame);
        int b = WebRtcVad_Process(ours, speech_sample_rate, samples.data() + at, frame);
        differ += a != b;
    }
    debian.free(theirs);
    WebRtcVad_Free(ours);
    return differ;
}

// The Windows build compiles these sources in; Linux loads Debian's library. Their
// decisions must match for the two builds to find the same spans.
TEST(WebRtcVad, TheBuiltInSourcesDecideAsDebiansLibrary) {
    const WebRtcVad* debian = load_webrtc_vad();
    if (debian == nullptr) GTEST_SKIP() << "library missing: " << webrtc_vad_package;
    for (const char* name : {"speech.mkv", "music.mkv", "silence.mkv"}) {
        std::vector<std::int16_t> samples = fixture_sound(name);
        if (samples.empty()) GTEST_SKIP() << name << ": the build found no ffmpeg to decode it";
        for (int mode = 0; mode <= 3; ++mode) {
            for (std::size_t frame : {160, 320, 480}) {
                EXPECT_EQ(disagreements(*debian, samples, mode, frame), 0) << name << " mode " << mode << " frame " << frame;
            }
        }
    }
}

}  // namespace
