#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "video/audio_samples.h"

// A film's sound as its decoder gives it, brought to what speech detection takes:
// one channel at speech_sample_rate. Written once for every decoder, so the same
// film gives the same samples on every platform.

enum class SampleType { u8, s16, s32, f32, f64 };

constexpr int most_sound_channels = 64;

struct SoundFormat {
    int rate;
    int channels;
    SampleType type;
    bool planar;  // one plane per channel; else one plane, the channels interleaved
};

// The channels are averaged, then a windowed-sinc low-pass (Kaiser) is taken at
// an exact rational step: output sample n stands at input time n * down / up.
// The filter is computed without the platform's mathematics library, and applied
// in float with its sums in a fixed order (no fused multiply-adds: see
// CMakeLists.txt), so its taps, and so the samples, are the same everywhere.
struct Resampler {
    SoundFormat format;
    int up, down;             // speech_sample_rate / rate in lowest terms
    int half;                 // taps on each side of a phase's centre
    std::vector<float> taps;  // up phases of 2 * half taps, each phase summing to 1
    std::vector<float> held;  // one channel, from the sound's sample held_from on
    std::int64_t held_from;
    std::int64_t taken;       // input samples so far, silence put in included
    std::int64_t rebase;      // added to the frames' places since their times went back
    std::int64_t made;        // output samples so far
    std::vector<std::int16_t> block;
};

// False for a rate or a number of channels it does not take.
bool start_resampler(Resampler& resampler, SoundFormat format);

// Takes frames in the format (planes: one per channel, or one) and hands the
// samples it can make to the sink. False once the sink has stopped.
bool resample(Resampler& resampler, const void* const* planes, std::size_t frames, SampleSink sink);

// A place on the film's timeline for frames whose time is not known: they follow on.
constexpr std::int64_t unknown_place = INT64_MIN;
// Places that differ by less than this from where the sound has come to follow on too:
// containers round their times (Matroska's to the millisecond).
constexpr int place_slack_ms = 20;

// As resample, for frames that stand at `at` on the film's timeline, counted in input
// samples from its 0. The first sound is put exactly there: what lies before 0 is left
// out, silence put in before the rest. Later frames follow on, and a gap in their times
// is filled with silence; where the times go back, the sound is kept whole and the
// times after are counted from where it has come to.
bool resample_at(Resampler& resampler, const void* const* planes, std::size_t frames, std::int64_t at,
                 SampleSink sink);

// Where a resampler stands in the sound: all a resampler started afresh in the same format
// needs to go on exactly as this one would, the samples it holds back for its next outputs.
struct ResamplerPlace {
    std::int64_t taken;
    std::int64_t rebase;
    std::int64_t made;
    std::int64_t held_from;
    std::vector<float> held;
};

ResamplerPlace resampler_place(const Resampler& resampler);

// For one started in the place's format: it goes on from there.
void resume_resampler(Resampler& resampler, const ResamplerPlace& place);

// Frames in `format` as a resampler in it takes them in: one channel, the channels averaged.
void mono_of(const SoundFormat& format, const void* const* planes, std::size_t frames, float* mono);

// As resample_at, for frames mono_of has brought to one channel.
bool resample_mono_at(Resampler& resampler, const float* mono, std::size_t frames, std::int64_t at, SampleSink sink);

// The place the resampler would come to from `place` by resample_mono_at's frames, without
// making a sample: the frames are placed as it places them, and the last of the sound kept.
void follow_mono(const Resampler& resampler, ResamplerPlace& place, const float* mono, std::size_t frames,
                 std::int64_t at);

// Makes the rest, the sound after the end taken as silence: in all, the input's
// length times speech_sample_rate / rate samples, rounded up. False when the sink stopped.
bool finish_resampler(Resampler& resampler, SampleSink sink);
