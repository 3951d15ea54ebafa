#include "video/sound_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

// The sink for every conversion here: context is the output vector, which grows by each block. It
// never asks to stop.
bool collect(void* context, const std::int16_t* samples, std::size_t count) {
    auto& collected = *static_cast<std::vector<std::int16_t>*>(context);
    collected.insert(collected.end(), samples, samples + count);
    return true;
}

// Interleaved 16-bit frames of one tone, in every channel.
std::vector<std::int16_t> tone(int rate, int channels, double frequency, double level, double seconds) {
    std::vector<std::int16_t> frames;
    long count = std::lround(seconds * rate);
    for (long i = 0; i < count; ++i) {
        auto value = static_cast<std::int16_t>(std::lround(level * 32767 * std::sin(2 * pi * frequency * i / rate)));
        for (int c = 0; c < channels; ++c) frames.push_back(value);
    }
    return frames;
}

// Cuts the input into blocks of block_frames, the last one shorter, as a decoder would deliver it.
// block_frames must be above 0, or the loop would not advance.
std::vector<std::int16_t> converted(SoundFormat format, const void* const* planes, std::size_t frames,
                                    std::size_t block_frames) {
    Resampler resampler;
    std::vector<std::int16_t> out;
    EXPECT_TRUE(start_resampler(resampler, format));
    // Only s16 and f32 are used here; any other type of a different size would need its own case.
    std::size_t sample_size = format.type == SampleType::s16 ? 2 : 4;
    // Bytes from one frame to the next within a plane: 4 for interleaved 16-bit stereo, but also 4
    // for planar float, where each plane holds a single channel.
    std::size_t step = format.planar ? sample_size : sample_size * static_cast<std::size_t>(format.channels);
    for (std::size_t at = 0; at < frames; at += block_frames) {
        std::vector<const void*> moved;
        for (int c = 0; c < (format.planar ? format.channels : 1); ++c) {
            moved.push_back(static_cast<const char*>(planes[c]) + at * step);
        }
        resample(resampler, moved.data(), std::min(block_frames, frames - at), SampleSink{collect, &out});
    }
    finish_resampler(resampler, SampleSink{collect, &out});
    return out;
}

std::vector<std::int16_t> converted(int rate, int channels, const std::vector<std::int16_t>& frames,
                                    std::size_t block_frames = 4096) {
    const void* plane = frames.data();
    return converted(SoundFormat{rate, channels, SampleType::s16, false}, &plane,
                     frames.size() / static_cast<std::size_t>(channels), block_frames);
}

// Over the middle half, away from the ends, where the sound starts and stops.
double middle_rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    std::size_t from = samples.size() / 4, to = samples.size() * 3 / 4;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Rising zero crossings per second over the middle half.
double middle_frequency(const std::vector<std::int16_t>& samples) {
    std::size_t from = samples.size() / 4, to = samples.size() * 3 / 4;
    int rises = 0;
    // Counting only the step from negative to non-negative gives one rise per period, even when a
    // sample is exactly 0.
    for (std::size_t i = from + 1; i < to; ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
    // Two seconds of output are 32000 samples, so the window is 16000 samples or one second, and a
    // 440 Hz tone gives about 440 rises.
    return rises * static_cast<double>(speech_sample_rate) / static_cast<double>(to - from);
}

}  // namespace

// The low-pass's band from pass to stop is (A - 8) / (2.285 * 2 pi) of the higher rate
// over the filter's order (Kaiser's estimates; A = 8.6 / 0.1102 + 8.7 = 86.7 dB for beta
// 8.6). With 8 zero crossings a side (48 taps at 48 kHz, an order of 47) that is 5.6 kHz
// around the cut-off at 7.2 kHz: flat to 4.4 kHz, stopped from 10 kHz.
TEST(SoundResampler, ATonesKeepsItsFrequencyAndLevel) {
    struct Case {
        int rate;
        int channels;
        double frequency;
    };
    const Case cases[] = {{48000, 2, 440}, {44100, 2, 1000}, {22050, 1, 3000}, {8000, 1, 440}, {16000, 1, 440}, {96000, 6, 4000}};
    for (const Case& c : cases) {
        std::vector<std::int16_t> out = converted(c.rate, c.channels, tone(c.rate, c.channels, c.frequency, 0.5, 2));
        // Half the full scale: its RMS is 0.5 / sqrt 2 of it.
        EXPECT_NEAR(middle_rms(out), 0.5 * 32767 / std::sqrt(2.0), 0.5 * 32767 / std::sqrt(2.0) * 0.01) << c.rate;
        EXPECT_NEAR(middle_frequency(out), c.frequency, 4) << c.rate;
    }
}

TEST(SoundResampler, MakesTheDurationTimes16000Samples) {
    struct Case {
        int rate;
        long frames;
        std::size_t samples;
    };
    const Case cases[] = {
        {48000, 48000, 16000}, {44100, 88200, 32000}, {8000, 8000, 16000}, {16000, 12345, 12345},
        {22050, 22050 * 3, 48000},
        {44100, 1000, 363},  // 1000 * 160 / 441 = 362.8: the part sample counts
    };
    for (const Case& c : cases) {
        std::vector<std::int16_t> silence(static_cast<std::size_t>(c.frames), 0);
        // The blocks are 4096 frames, so the 48000-frame case arrives in 12 calls and the count
        // also shows that nothing is lost between them.
        EXPECT_EQ(converted(c.rate, 1, silence).size(), c.samples) << c.rate;
    }
}

TEST(SoundResampler, KeepsAConstantTheSameConstant) {
    for (int rate : {48000, 44100, 11025, 8000}) {
        std::vector<std::int16_t> level(static_cast<std::size_t>(rate), 1000);
        // Holds because each phase's taps are divided by their sum. The filter reaches at most 32
        // output samples to a side, at 8000 Hz, so the margin of 200 is ample.
        std::vector<std::int16_t> out = converted(rate, 1, level);
        // Away from the ends, where silence comes before and after.
        for (std::size_t i = 200; i + 200 < out.size(); ++i) ASSERT_EQ(out[i], 1000) << rate << " at " << i;
    }
}

TEST(SoundResampler, LeavesOutWhatWouldFoldBackBelow6kHz) {
    struct Case {
        int rate;
        double frequency;  // comes back at 16000 - frequency, or frequency - 16000, if let through
    };
    const Case cases[] = {{48000, 10500}, {48000, 12000}, {48000, 20000}, {44100, 10500}, {44100, 15000}, {96000, 17000}};
    for (const Case& c : cases) {
        std::vector<std::int16_t> out = converted(c.rate, 1, tone(c.rate, 1, c.frequency, 0.5, 1));
        EXPECT_LT(middle_rms(out), 0.5 * 32767 * 0.001) << c.rate << " " << c.frequency;
    }
}

TEST(SoundResampler, GivesTheSameSamplesWhateverTheBlocks) {
    std::vector<std::int16_t> frames = tone(44100, 2, 440, 0.3, 1);
    // frames.size() counts both channels, 88200 for 44100 frames, so everything goes in as one
    // block.
    std::vector<std::int16_t> whole = converted(44100, 2, frames, frames.size());
    // Exact equality is right: an output is made only once all its input is held, so its sum has
    // the same terms in the same order however the input was cut.
    for (std::size_t block : {1u, 7u, 441u, 1024u}) EXPECT_EQ(converted(44100, 2, frames, block), whole) << block;
}

TEST(SoundResampler, AveragesTheChannelsOfEveryLayout) {
    // Left and right in opposite phase cancel; planar float gives what interleaved 16-bit gives.
    std::vector<std::int16_t> mono = tone(48000, 1, 440, 0.5, 1), opposite;
    std::vector<float> left, right;
    for (std::int16_t v : mono) {
        opposite.push_back(v);
        opposite.push_back(static_cast<std::int16_t>(-v));
        // Dividing a 16-bit value by 32768 is exact in a float, so the planar input holds the very
        // numbers the resampler derives from the 16-bit one.
        left.push_back(v / 32768.0f);
        right.push_back(v / 32768.0f);
    }
    std::vector<std::int16_t> cancelled = converted(48000, 2, opposite);
    for (std::int16_t v : cancelled) ASSERT_EQ(v, 0);
    const void* planes[] = {left.data(), right.data()};
    EXPECT_EQ(converted(SoundFormat{48000, 2, SampleType::f32, true}, planes, left.size(), 1000), converted(48000, 1, mono));
}

TEST(SoundResampler, RefusesWhatItCannotTake) {
    Resampler resampler;
    // Each is refused before anything in the resampler is written, so one object serves all three.
    for (SoundFormat format : {SoundFormat{0, 2, SampleType::s16, false}, SoundFormat{48000, 0, SampleType::s16, false},
                               SoundFormat{-8000, 1, SampleType::f32, true}}) {
        EXPECT_FALSE(start_resampler(resampler, format)) << format.rate << " " << format.channels;
    }
}

TEST(SoundResampler, PutsFramesWhereTheirTimesSay) {
    struct Frames {
        std::int64_t at;
        std::size_t count;
        std::int16_t value;
    };
    struct Run {
        std::int16_t value;
        std::size_t count;
    };
    struct Case {
        const char* what;
        std::vector<Frames> frames;
        std::vector<Run> runs;
    };
    // At 16 kHz the samples come out as they go in; the slack is 320 samples.
    const Case cases[] = {
        {"a late start", {{1000, 100, 5}}, {{0, 1000}, {5, 100}}},
        {"a start before 0", {{-30, 100, 5}, {70, 100, 6}}, {{5, 70}, {6, 100}}},
        {"frames wholly before 0", {{-300, 100, 4}, {-200, 100, 5}, {-100, 150, 6}, {50, 100, 7}}, {{6, 50}, {7, 100}}},
        {"a gap", {{0, 100, 5}, {1100, 100, 6}}, {{5, 100}, {0, 1000}, {6, 100}}},
        {"times within the slack", {{0, 100, 5}, {400, 100, 6}, {150, 100, 7}}, {{5, 100}, {6, 100}, {7, 100}}},
        {"times that go back, then a gap", {{0, 100, 5}, {-5000, 100, 6}, {-3900, 100, 7}},
         {{5, 100}, {6, 100}, {0, 1000}, {7, 100}}},
        {"frames of no time", {{500, 100, 5}, {unknown_place, 100, 6}}, {{0, 500}, {5, 100}, {6, 100}}},
    };
    for (const Case& c : cases) {
        Resampler resampler;
        ASSERT_TRUE(start_resampler(resampler, SoundFormat{speech_sample_rate, 1, SampleType::s16, false}));
        std::vector<std::int16_t> out, expected;
        for (const Frames& frames : c.frames) {
            std::vector<std::int16_t> samples(frames.count, frames.value);
            const void* plane = samples.data();
            ASSERT_TRUE(resample_at(resampler, &plane, frames.count, frames.at, SampleSink{collect, &out})) << c.what;
        }
        finish_resampler(resampler, SampleSink{collect, &out});
        for (const Run& run : c.runs) expected.insert(expected.end(), run.count, run.value);
        EXPECT_EQ(out, expected) << c.what;
    }
}

// A film's sound resampled in pieces, each by a resampler of its own started from the place
// the one before would come to (reckoned without resampling it) and fed the frames brought to
// one channel beforehand, gives the very samples one resampler fed the frames throughout does:
// every rate's phases, and frames that follow on within the slack, leave a gap or go back.
TEST(SoundResampler, ResumedFromAPlaceItGoesOnAsOneFedThroughout) {
    struct Frames {
        std::int64_t at;  // in samples of the rate; for 1152 frames, the later ones following on
        std::size_t count;
    };
    for (int rate : {48000, 44100, 22050, 8000}) {
        const std::int64_t slack = rate * place_slack_ms / 1000;
        std::vector<Frames> frames;
        std::int64_t at = -300;
        for (int i = 0; i < 40; ++i) {
            frames.push_back(Frames{at + (i % 3) - 1, 1152});  // rounded times
            at += 1152;
            if (i == 12) at += 4 * slack;        // a gap
            if (i == 25) at -= 20 * slack;       // times going back
            if (i == 30) frames.push_back(Frames{unknown_place, 300});
        }
        const std::size_t total = frames.size();
        std::vector<std::int16_t> sound = tone(rate, 2, 440, 0.4, 1152.0 * static_cast<double>(total) / rate + 1);
        const SoundFormat format{rate, 2, SampleType::s16, false};
        auto frame_planes = [&](std::size_t i, std::size_t& from) {
            from = 0;
            for (std::size_t j = 0; j < i; ++j) from += frames[j].count;
            return static_cast<const void*>(sound.data() + 2 * from);
        };
        std::vector<std::int16_t> whole, pieces;
        Resampler one;
        ASSERT_TRUE(start_resampler(one, format));
        for (std::size_t i = 0; i < total; ++i) {
            std::size_t from;
            const void* plane = frame_planes(i, from);
            resample_at(one, &plane, frames[i].count, frames[i].at, SampleSink{collect, &whole});
        }
        finish_resampler(one, SampleSink{collect, &whole});
        // Pieces cut at frames 5, 13, 26 and 31 (around the gap, the times going back, the frame of no time).
        const std::size_t cuts[] = {0, 5, 13, 26, 31, total};
        Resampler first;
        ASSERT_TRUE(start_resampler(first, format));
        ResamplerPlace place = resampler_place(first);
        for (std::size_t c = 0; c + 1 < std::size(cuts); ++c) {
            Resampler piece;
            ASSERT_TRUE(start_resampler(piece, format));
            resume_resampler(piece, place);
            for (std::size_t i = cuts[c]; i < cuts[c + 1]; ++i) {
                std::size_t from;
                const void* plane = frame_planes(i, from);
                std::vector<float> mono(frames[i].count);
                mono_of(format, &plane, frames[i].count, mono.data());
                follow_mono(piece, place, mono.data(), frames[i].count, frames[i].at);
                resample_mono_at(piece, mono.data(), frames[i].count, frames[i].at, SampleSink{collect, &pieces});
            }
            EXPECT_EQ(place.taken, piece.taken) << rate << " piece " << c;
            EXPECT_EQ(place.rebase, piece.rebase) << rate << " piece " << c;
            EXPECT_EQ(place.made, piece.made) << rate << " piece " << c;
            if (c + 2 == std::size(cuts)) finish_resampler(piece, SampleSink{collect, &pieces});
        }
        EXPECT_EQ(pieces.size(), whole.size()) << rate;
        EXPECT_TRUE(pieces == whole) << rate;
    }
}
