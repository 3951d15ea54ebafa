#pragma once
#include "video/audio_samples.h"
#include "video/media_read.h"

// A film's sound, for lining a subtitle file up with its speech.

struct DecodeProgress {
    // Now and then: how much of the film's duration is decoded, 0 to 1. Null for none;
    // not called for a file that states no duration.
    void (*tell)(void* context, double fraction);
    void* context;
};

// How many decoders take a film's sound, and how long their parts are.
struct DecoderShare {
    int decoders;         // 0: as many as the processors left idle allow (1 for none); 1: one decoder alone
    double part_seconds;  // of the film in a part; 0: as much as holds a few megabytes of its sound
};
const DecoderShare idle_decoders = {0, 0};

// Decodes the first audio stream to speech_sample_rate, one channel, handing
// the samples to the sink as they come, a block at a time: memory stays the same
// however long the film. The first sample handed on is the film's 0, as its
// subtitles count: the stream's times place the sound, the codec's delay left out,
// silence before a sound that starts late and in a gap. found when decoded to its
// end; stopped when the sink returned false; library_missing names the package
// the decoding needs.
//
// Where processors stand idle, parts of the film further on are decoded side by side
// meanwhile, each from a little before its cut; the sink gets the same samples either way.

MediaRead decode_audio(const char* name, SampleSink sink, DecodeProgress progress,
                       int time_limit_ms = media_time_limit_ms, DecoderShare share = idle_decoders);
