#include "video/audio_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string video = std::string(FIXTURES_FOLDER) + "/video/";
const std::string speech = std::string(FIXTURES_FOLDER) + "/speech/";

// Each fixture's sound: a 440 Hz tone at half the full scale for a second, then a second of silence.
const double tone_rms = 0.5 * 32767 / std::sqrt(2.0);
// One frame of the encoder (AAC's 1024 samples, more than Opus's 20 ms), counted at 16 kHz:
// the last one is padded.
long frame_slack(long encoded_rate) {
    // At 48000 Hz this is 341 + 1 = 342 samples, at 8000 Hz 2048 + 1 = 2049. The 1 makes up for
    // the division rounding down.
    return 1024L * speech_sample_rate / encoded_rate + 1;
}

struct Collected {
    std::vector<std::int16_t> samples;
    std::size_t blocks = 0;
    std::size_t stop_after = 0;          // blocks; 0: never
    std::size_t stop_after_samples = 0;  // 0: never
    bool said_stop = false;
    std::size_t calls_after_stop = 0;
};

bool collect(void* context, const std::int16_t* samples, std::size_t count) {
    Collected& collected = *static_cast<Collected*>(context);
    if (collected.said_stop) ++collected.calls_after_stop;
    collected.samples.insert(collected.samples.end(), samples, samples + count);
    ++collected.blocks;
    const bool going = (collected.stop_after == 0 || collected.blocks < collected.stop_after) &&
                       (collected.stop_after_samples == 0 || collected.samples.size() < collected.stop_after_samples);
    collected.said_stop = collected.said_stop || !going;
    return going;
}

struct Told {
    std::vector<double> fractions;
};

void remember(void* context, double fraction) {
    static_cast<Told*>(context)->fractions.push_back(fraction);
}

// Leaves out a tenth of a second at each end of the range, where the codec's ramps are.
double rms(const std::vector<std::int16_t>& samples, double from_second, double to_second) {
    // For seconds 0 to 1 the range measured is samples 1600 to 14400.
    std::size_t from = static_cast<std::size_t>((from_second + 0.1) * speech_sample_rate);
    std::size_t to = static_cast<std::size_t>((to_second - 0.1) * speech_sample_rate);
    // A root mean square cannot be negative, so -1 marks a range that is empty or reaches past the
    // samples.
    if (to > samples.size() || from >= to) return -1;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Whether a sample from `from` to `to` is at half the tone's amplitude or more.
bool loud(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (std::abs(samples[i]) >= 0.25 * 32767) return true;
    }
    return false;
}

// The tone's start in milliseconds, -1 for none: the first sample at half its amplitude
// or more that every 2.5 ms (more than the tone's period) for 25 ms after holds another.
// A click is shorter: Wine's Opus decoder keeps the pre-skip, whose warm-up may click.
double onset_ms(const std::vector<std::int16_t>& samples) {
    const std::size_t step = speech_sample_rate / 400, steps = 10;
    for (std::size_t i = 0; i + step * steps <= samples.size(); ++i) {
        bool held = loud(samples, i, i + 1);
        for (std::size_t k = 1; k < steps && held; ++k) held = loud(samples, i + k * step, i + (k + 1) * step);
        if (held) return 1000.0 * static_cast<double>(i) / speech_sample_rate;
    }
    return -1;
}

}  // namespace

TEST(AudioDecode, GivesTheFirstAudioStreamAsOneChannelAt16kHz) {
    for (const char* name : {"tone-then-silence.mkv", "tone-then-silence.mp4"}) {
        Collected collected;
        Told told;
        MediaRead read = decode_audio((video + name).c_str(), SampleSink{collect, &collected}, DecodeProgress{remember, &told});
        ASSERT_EQ(read.status, MediaStatus::found) << name;
        // Two seconds make 32000 samples, give or take 342.
        EXPECT_NEAR(static_cast<long>(collected.samples.size()), 2 * speech_sample_rate, frame_slack(48000)) << name;
        EXPECT_NEAR(rms(collected.samples, 0, 1), tone_rms, tone_rms * 0.1) << name;
        EXPECT_LT(rms(collected.samples, 1, 2), 0.01 * 32767) << name;
        // More than one block shows that the sound is handed on in pieces, not gathered up first.
        EXPECT_GT(collected.blocks, 1u) << name;
        // An assertion, because back() below must not be called on an empty vector.
        ASSERT_FALSE(told.fractions.empty()) << name;
        // Equal neighbours are allowed, since the closing report of 1 can follow one that had
        // already reached 1.
        for (std::size_t i = 1; i < told.fractions.size(); ++i) EXPECT_GE(told.fractions[i], told.fractions[i - 1]) << name;
        EXPECT_EQ(told.fractions.back(), 1.0) << name;
    }
}

TEST(AudioDecode, DecodesAFileOfSoundAlone) {
    Collected collected;
    // A second of silence, encoded at 8 kHz.
    MediaRead read = decode_audio((video + "audio-only.mp4").c_str(), SampleSink{collect, &collected}, DecodeProgress{nullptr, nullptr});
    ASSERT_EQ(read.status, MediaStatus::found);
    EXPECT_NEAR(static_cast<long>(collected.samples.size()), speech_sample_rate, frame_slack(8000));
    EXPECT_LT(rms(collected.samples, 0, 1), 0.01 * 32767);
}

TEST(AudioDecode, StopsWhenTheSinkSaysSo) {
    Collected collected;
    collected.stop_after = 1;
    MediaRead read = decode_audio((video + "tone-then-silence.mkv").c_str(), SampleSink{collect, &collected},
                                  DecodeProgress{nullptr, nullptr});
    EXPECT_EQ(read.status, MediaStatus::stopped);
    // Exactly one block: after a refusal nothing more may reach the sink, not even the remainder
    // normally flushed at the end.
    EXPECT_EQ(collected.blocks, 1u);
}

TEST(AudioDecode, SaysWhyAFileGivesNoSound) {
    struct Case {
        std::string name;
        MediaStatus status;
        FileProblemKind problem;
        int time_limit_ms;
    };
    // A film without sound, a missing file, a folder in place of a file, and a time limit of 0,
    // which has run out from the start. The last uses a file that decodes in the other tests, so
    // the limit alone makes the difference.
    const Case cases[] = {
        {video + "50-frames-25fps.mkv", MediaStatus::no_audio_stream, FileProblemKind::none, media_time_limit_ms},
        {video + "no-such-file.mkv", MediaStatus::file_problem, FileProblemKind::missing, media_time_limit_ms},
        {video, MediaStatus::file_problem, FileProblemKind::folder, media_time_limit_ms},
        {video + "tone-then-silence.mkv", MediaStatus::timed_out, FileProblemKind::none, 0},
    };
    for (const Case& c : cases) {
        Collected collected;
        MediaRead read = decode_audio(c.name.c_str(), SampleSink{collect, &collected}, DecodeProgress{nullptr, nullptr},
                                      c.time_limit_ms);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.problem.kind, c.problem) << c.name;
        // In none of these cases may the sink get a sample before the failure is known.
        EXPECT_TRUE(collected.samples.empty()) << c.name;
    }
}

// A tone that begins at a known moment of the film (tests/fixtures/speech/make_onset_fixtures.sh):
// the sound is placed by its timestamps, not by where its first decoded sample falls.
TEST(AudioDecode, PlacesTheSoundWhereTheFilmsTimestampsPutIt) {
    struct Case {
        const char* name;
        double tone_ms;
    };
    const Case cases[] = {
        {"onset-opus.mkv", 500},         // Opus's pre-skip, Matroska's codec delay
        {"onset-aac.mp4", 500},          // AAC's frame of priming, which the edit list leaves out
        {"onset-sound-late.mkv", 1000},  // the sound starts 0.5 s after the picture
        {"onset-sound-late.mp4", 1000},
        {"onset-sound-early.mp4", 300},  // 0.2 s of sound before the picture, left out by the edit list
        {"onset-gap.mkv", 900},          // no packets for 0.4 s before the tone
    };
    for (const Case& c : cases) {
        Collected collected;
        MediaRead read = decode_audio((speech + c.name).c_str(), SampleSink{collect, &collected}, DecodeProgress{nullptr, nullptr});
        ASSERT_EQ(read.status, MediaStatus::found) << c.name;
        // A sine from phase 0 reaches half its amplitude within 0.2 ms.
        EXPECT_NEAR(onset_ms(collected.samples), c.tone_ms, 3) << c.name;
    }
}

struct PartsTaken {
    long long frames;     // handed on from the parts
    long long resampled;  // parts resampled by their own decoders
};

// The samples one decoder gives and those of parts side by side, decoded alike (found) and
// the same; what the parts gave.
PartsTaken compare_with_parts(const std::string& name) {
    Collected alone, parts;
    MediaRead one = decode_audio(name.c_str(), SampleSink{collect, &alone}, DecodeProgress{nullptr, nullptr},
                                 media_time_limit_ms, DecoderShare{1, 0});
    MediaRead shared = decode_audio(name.c_str(), SampleSink{collect, &parts}, DecodeProgress{nullptr, nullptr},
                                    media_time_limit_ms, DecoderShare{3, 1.5});
    EXPECT_EQ(one.status, MediaStatus::found) << name;
    EXPECT_EQ(one.part_frames, 0) << name;
    EXPECT_EQ(one.resampled_parts, 0) << name;
    EXPECT_EQ(shared.status, one.status) << name;
    EXPECT_EQ(alone.samples.size(), parts.samples.size()) << name;
    std::size_t differ = 0;
    while (differ < alone.samples.size() && differ < parts.samples.size() && alone.samples[differ] == parts.samples[differ]) {
        ++differ;
    }
    EXPECT_EQ(differ, alone.samples.size()) << name << ": the first sample that differs";
    EXPECT_FALSE(alone.samples.empty()) << name;
    return PartsTaken{shared.part_frames, shared.resampled_parts};
}

// Parts decoded side by side, each from a little before its cut, and resampled by their own
// decoders from where the sound before them brought the resampler, give the sink the very
// samples one decoder does: parts of 1.5 s, so that each fixture has many cuts. The codecs
// whose decoders carry state on for longer (Opus, AAC) are decoded by one decoder either way.
// Media Foundation's decoding is one decoder, and under Wine not the same from run to run.
TEST(AudioDecode, PartsSideBySideGiveOneDecodersSamples) {
    if (std::string(CONTAINER_READER) != "libav") GTEST_SKIP() << "parts are decoded through libavcodec only";
    struct Case {
        const char* name;
        bool in_parts;
    };
    const Case cases[] = {{"speech-mp3.mkv", true}, {"speech-vorbis.ogg", true}, {"speech-flac.mkv", true},
                          {"speech.mkv", false},    {"speech.mp4", false}};
    for (const Case& c : cases) {
        const PartsTaken taken = compare_with_parts(speech + c.name);
        if (c.in_parts) {
            EXPECT_GT(taken.frames, 0) << c.name;
            EXPECT_GT(taken.resampled, 1) << c.name;
        } else {
            EXPECT_EQ(taken.frames, 0) << c.name;
            EXPECT_EQ(taken.resampled, 0) << c.name;
        }
    }
}

// Where a film's times go back (two recordings joined end to end), the part across the
// seam fails, and one decoder goes on alone from where the parts before it stopped, neither
// losing nor doubling a sample; its resampler goes on from where the parts their decoders
// resampled brought the sound.
TEST(AudioDecode, OneDecoderTakesOverWhereThePartsStop) {
    if (std::string(CONTAINER_READER) != "libav") GTEST_SKIP() << "parts are decoded through libavcodec only";
    const PartsTaken taken = compare_with_parts(speech + "times-back-mp3.ts");
    EXPECT_GT(taken.frames, 0);
    EXPECT_GT(taken.resampled, 0);
}

// A sink that says stop while the parts are handed on (10 s into a film cut every 1.5 s) is
// called no more, and the decoders waiting for the parts before theirs are ended too.
TEST(AudioDecode, StopsInThePartsWhenTheSinkSaysSo) {
    if (std::string(CONTAINER_READER) != "libav") GTEST_SKIP() << "parts are decoded through libavcodec only";
    const std::string name = speech + "speech-mp3.mkv";
    Collected alone, stopped;
    stopped.stop_after_samples = 10 * speech_sample_rate;
    decode_audio(name.c_str(), SampleSink{collect, &alone}, DecodeProgress{nullptr, nullptr}, media_time_limit_ms,
                 DecoderShare{1, 0});
    MediaRead read = decode_audio(name.c_str(), SampleSink{collect, &stopped}, DecodeProgress{nullptr, nullptr},
                                  media_time_limit_ms, DecoderShare{3, 1.5});
    EXPECT_EQ(read.status, MediaStatus::stopped);
    EXPECT_EQ(stopped.calls_after_stop, 0u);
    EXPECT_GT(read.resampled_parts, 0);
    ASSERT_GE(stopped.samples.size(), stopped.stop_after_samples);
    ASSERT_LT(stopped.samples.size(), alone.samples.size());
    EXPECT_TRUE(std::equal(stopped.samples.begin(), stopped.samples.end(), alone.samples.begin()));
}
