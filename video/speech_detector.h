#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "timecode/time_code.h"
#include "video/audio_samples.h"
#include "video/speech_spans.h"
#include "video/webrtc_vad.h"

enum class SpeechStatus {
    found,
    library_missing,  // the detector's library is not installed: webrtc_vad_package names it
    failed,           // the detector could not be set up, or refused a frame
};

struct SpeechSettings {
    int mode;  // WebRTC's aggressiveness, 0 to 3
    SpanRule spans;
};

// Measured on the spoken fixtures: mode 3 finds speech as well as 2 under noise and music
// and takes a fifth as much of the music alone for it; 10 ms frames place starts finest.
// Pauses under 300 ms are joined, the shortest that leaves few splits inside sentences;
// spans under 250 ms go, short of the shortest word said alone ("Yeah.").
const SpeechSettings default_speech_settings = {3, {10, 300, 250}};

constexpr int most_frame_samples = speech_sample_rate * 30 / 1000;

// Takes a film's samples in blocks of any size, as a SampleSink, and builds the
// speech spans as it goes: builder.spans is final so far, builder.frames tells how far.
struct SpeechDetector {
    SpeechStatus status;
    const WebRtcVad* vad;
    WebRtcVadInst* handle;
    int frame_samples;
    int held;  // samples of a frame that a block left unfinished
    std::int16_t frame[most_frame_samples];
    SpanBuilder builder;
};

SpeechStatus start_speech_detector(SpeechDetector& detector, SpeechSettings settings);

// Its take() returns false once the detector has failed.
SampleSink speech_sink(SpeechDetector& detector);

struct SpeechSpans {
    SpeechStatus status;
    std::vector<EventTimes> spans;
};

// Ends the detection after the last block, or after a failed decode, and frees
// the detector; a part frame at the end counts as silence.
SpeechSpans finish_speech_detector(SpeechDetector& detector);
