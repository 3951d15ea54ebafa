/*
 * Runs decoded fixture sound through the speech detector and scores the spans that come back
 * against the cue times of a subtitle file. Samples go in through the sink in blocks, and the
 * spans come out when the detector is finished. The scores are ratios of overlapping milliseconds
 * and of phrase starts met, so the tests set floors for them instead of expecting exact times.
 * Tests that need fixture sound or the detector library skip when either is absent.
 */
#include "video/speech_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "video/speech_fixture_sound.h"

namespace {

// Feeds the samples block by block, the last block being whatever is left. The result of the start
// is not looked at here: a sink that returns false ends the loop, and the finish call reports the
// status. A block of 0 would never advance, so it must be at least 1.
SpeechSpans detect(const std::vector<std::int16_t>& samples, std::size_t block, SpeechSettings settings) {
    SpeechDetector detector;
    start_speech_detector(detector, settings);
    SampleSink sink = speech_sink(detector);
    for (std::size_t at = 0; at < samples.size(); at += block) {
        if (!sink.take(sink.context, samples.data() + at, std::min(block, samples.size() - at))) break;
    }
    return finish_speech_detector(detector);
}

// The earlier end less the later start, held at 0 when the spans do not meet: 0-50 and 30-80 share
// 50 - 30 = 20, while 0-10 and 30-80 come to -20 and count as 0.
std::int64_t overlap(EventTimes a, EventTimes b) {
    return std::max(0, std::min(a.end, b.end) - std::max(a.start, b.start));
}

// Adds up all pairs, so shared time is counted once only if the spans within each list do not
// overlap one another.
std::int64_t overlap(const std::vector<EventTimes>& a, const std::vector<EventTimes>& b) {
    std::int64_t total = 0;
    for (EventTimes x : a) {
        for (EventTimes y : b) total += overlap(x, y);
    }
    return total;
}

std::int64_t length(const std::vector<EventTimes>& spans) {
    std::int64_t total = 0;
    for (EventTimes span : spans) total += span.end - span.start;
    return total;
}

// The truth's phrases: its intervals joined across pauses the span rule joins.
std::vector<EventTimes> phrases(const std::vector<EventTimes>& spoken, int close_gap_ms) {
    std::vector<EventTimes> joined;
    for (EventTimes span : spoken) {
        // Strict, as in the span builder: a pause of exactly close_gap_ms begins a new phrase.
        if (!joined.empty() && span.start - joined.back().end < close_gap_ms) {
            // Takes the later cue's end as it is, which relies on cues in time order with none
            // lying inside an earlier one.
            joined.back().end = span.end;
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

// A phrase counts once however many spans start near it, hence the break. The truth must not be
// empty, since its size is the divisor.
double share_of_starts_found(const std::vector<EventTimes>& truth, const std::vector<EventTimes>& spans, int within_ms) {
    int found = 0;
    for (EventTimes phrase : truth) {
        for (EventTimes span : spans) {
            if (std::abs(span.start - phrase.start) <= within_ms) {
                ++found;
                break;
            }
        }
    }
    return static_cast<double>(found) / static_cast<double>(truth.size());
}

struct Fit {
    double recall;     // share of the speech time that spans cover
    double precision;  // share of the spans' time that is speech
    double starts;     // share of phrase starts with a span start within 0.2 s
};

// With 1000 ms of speech, 900 ms of spans and 850 ms shared, recall is 0.85 and precision about
// 0.94. Starts are measured against joined phrases, because the detector opens no new span after a
// pause it joins.
Fit fit(const std::vector<EventTimes>& spoken, const std::vector<EventTimes>& spans, int close_gap_ms) {
    std::int64_t both = overlap(spoken, spans);
    // The divisor for precision is at least 1, so a result without spans scores 0 instead of
    // dividing by zero.
    return Fit{static_cast<double>(both) / static_cast<double>(length(spoken)),
               static_cast<double>(both) / static_cast<double>(std::max<std::int64_t>(1, length(spans))),
               share_of_starts_found(phrases(spoken, close_gap_ms), spans, 200)};
}

// Skips, saying why, when the sound or the detector is not there.
#define NEED_SOUND(samples, name)                                                                    \
    if ((samples).empty()) GTEST_SKIP() << name << ": the build found no ffmpeg to decode it";        \
    if (load_webrtc_vad() == nullptr) GTEST_SKIP() << "library missing: " << webrtc_vad_package

TEST(SpeechDetector, FindsTheSpokenCuesInEveryContainer) {
    std::vector<EventTimes> spoken = subrip_times("spoken.srt");
    // A file that is missing or misread gives another count and stops the test before the list
    // serves as a divisor.
    ASSERT_EQ(spoken.size(), 30u);
    for (const char* name : {"speech.mkv", "speech.mp4", "speech.ogg"}) {
        std::vector<std::int16_t> samples = fixture_sound(name);
        NEED_SOUND(samples, name);
        // 4096 samples are 25 frames of 160 and 96 samples over, so frames straddle the blocks
        // here too.
        SpeechSpans found = detect(samples, 4096, default_speech_settings);
        ASSERT_EQ(found.status, SpeechStatus::found);
        Fit measured = fit(spoken, found.spans, default_speech_settings.spans.close_gap_ms);
        std::printf("%s: %zu spans, %.1f %% of speech covered, %.1f %% of span time speech, %.1f %% of phrase starts "
                    "within 0.2 s\n",
                    name, found.spans.size(), 100 * measured.recall, 100 * measured.precision, 100 * measured.starts);
        EXPECT_GE(measured.recall, 0.90) << name;
        EXPECT_GE(measured.precision, 0.85) << name;
        EXPECT_GE(measured.starts, 0.85) << name;
    }
}

TEST(SpeechDetector, HearsNoSpeechInMusicOrSilence) {
    for (const char* name : {"music.mkv", "silence.mkv"}) {
        std::vector<std::int16_t> samples = fixture_sound(name);
        NEED_SOUND(samples, name);
        SpeechSpans found = detect(samples, 4096, default_speech_settings);
        // The status found says that the detector ran, not that it heard speech.
        ASSERT_EQ(found.status, SpeechStatus::found);
        std::int64_t sound_ms = static_cast<std::int64_t>(samples.size()) * 1000 / speech_sample_rate;
        std::printf("%s: %zu spans, %lld of %lld ms\n", name, found.spans.size(), static_cast<long long>(length(found.spans)),
                    static_cast<long long>(sound_ms));
        // Multiplying by 50 keeps the 2 % limit in whole numbers: 60000 ms of sound allow at most
        // 1200 ms of spans.
        EXPECT_LE(length(found.spans) * 50, sound_ms) << name << ": more than 2 % of it taken for speech";
    }
}

TEST(SpeechDetector, BlocksOfAnySizeGiveTheSameSpans) {
    std::vector<std::int16_t> samples = fixture_sound("speech.mkv");
    NEED_SOUND(samples, "speech.mkv");
    // The whole sound in a single block is the reference, as no frame is split between blocks
    // there.
    std::vector<EventTimes> whole = detect(samples, samples.size(), default_speech_settings).spans;
    ASSERT_FALSE(whole.empty());
    // Frames of 160 samples: blocks shorter, longer, and straddling frames at every offset.
    for (std::size_t block : {1, 7, 159, 160, 161, 479, 4099}) {
        std::vector<EventTimes> blocked = detect(samples, block, default_speech_settings).spans;
        ASSERT_EQ(blocked.size(), whole.size()) << block;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(blocked[i].start, whole[i].start) << block;
            EXPECT_EQ(blocked[i].end, whole[i].end) << block;
        }
    }
}

TEST(SpeechDetector, APartFrameAtTheEndIsSilence) {
    if (load_webrtc_vad() == nullptr) GTEST_SKIP() << "library missing: " << webrtc_vad_package;
    // 159 samples: not one whole 10 ms frame, so no decision and no span.
    std::vector<std::int16_t> samples(159, 8000);
    // Arrives as blocks of 100 and 59 samples, which together still fall one short of a frame.
    SpeechSpans found = detect(samples, 100, default_speech_settings);
    EXPECT_EQ(found.status, SpeechStatus::found);
    EXPECT_TRUE(found.spans.empty());
}

TEST(SpeechDetector, RefusesAFrameTheDetectorDoesNotTake) {
    if (load_webrtc_vad() == nullptr) GTEST_SKIP() << "library missing: " << webrtc_vad_package;
    SpeechSettings settings = default_speech_settings;
    settings.spans.frame_ms = 40;  // past the 30 ms the detector takes
    SpeechDetector detector;
    EXPECT_EQ(start_speech_detector(detector, settings), SpeechStatus::failed);
    // At 160 samples for 10 ms this is one whole 40 ms frame, so the sink's refusal cannot come
    // from a frame still being filled.
    std::int16_t samples[640] = {};
    SampleSink sink = speech_sink(detector);
    EXPECT_FALSE(sink.take(sink.context, samples, 640));
    EXPECT_EQ(finish_speech_detector(detector).status, SpeechStatus::failed);
}

}  // namespace
