/*
 * Checks the span rule on strings in which one character stands for one frame decision. One helper
 * feeds a string and leaves the builder unfinished, so a test can look at it while a span is still
 * growing; another also finishes it. Results are compared as text, which keeps a case to one line.
 */
#include "video/speech_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frames of 10 ms; a pause under 30 ms joins, a span under 40 ms goes.
const SpanRule small_rule = {10, 30, 40};

// '#' a speech frame, '.' none.
SpanBuilder feed(const std::string& frames, SpanRule rule = small_rule) {
    SpanBuilder builder = start_spans(rule);
    for (char frame : frames) add_frame_decision(builder, frame == '#');
    return builder;
}

std::vector<EventTimes> spans_of(const std::string& frames) {
    SpanBuilder builder = feed(frames);
    finish_spans(builder);
    return builder.spans;
}

// A space follows each span, the last one too, so expected strings end in a space and no spans
// give an empty string.
std::string text(const std::vector<EventTimes>& spans) {
    std::string out;
    for (EventTimes span : spans) out += std::to_string(span.start) + "-" + std::to_string(span.end) + " ";
    return out;
}

struct SpanCase {
    const char* what;
    const char* frames;
    const char* spans;
};

// In "#.#.#..." the 10 ms pauses join, so the span runs from frame 0 to one past frame 4, 0-50;
// its pieces of 10 ms would each be dropped alone.
const SpanCase span_cases[] = {
    {"no sound at all", "", ""},
    {"all silence", "..........", ""},
    {"all speech", "##########", "0-100 "},
    {"a pause shorter than the gap is joined", "####..####", "0-100 "},
    {"a pause as long as the gap is not", "####...####", "0-40 70-110 "},
    {"a span shorter than the least is dropped", "..###......", ""},
    {"a span as long as the least is kept", "....####....", "40-80 "},
    {"short pieces joined are long enough", "##.##", "0-50 "},
    {"joining is done before dropping", "#.#.#...", "0-50 "},
    {"a short span between long ones goes alone", "#####...##...#####", "0-50 130-180 "},
    {"speech up to the end", "......####", "60-100 "},
    {"many pauses of one frame", "#.#.#.#.#.#", "0-110 "},
};

TEST(SpeechSpans, FromFrameDecisions) {
    for (const SpanCase& c : span_cases) EXPECT_EQ(text(spans_of(c.frames)), c.spans) << c.what;
}

TEST(SpeechSpans, ASpanIsFinalOnceItsPauseIsTooLongToJoin) {
    SpanBuilder builder = feed("#####..");
    EXPECT_TRUE(builder.spans.empty()) << "a pause of two frames may still be joined";
    // The pause is now 3 * 10 = 30 ms, no longer under the gap, so the span closes without
    // finish_spans.
    add_frame_decision(builder, false);
    EXPECT_EQ(text(builder.spans), "0-50 ");
    add_frame_decision(builder, true);
    EXPECT_EQ(builder.frames, 9);
    EXPECT_EQ(text(builder.spans), "0-50 ") << "the span still growing is not handed out";
}

TEST(SpeechSpans, TheRuleScalesWithTheFrame) {
    // 30 ms frames: a 60 ms pause joins under a 90 ms gap, 90 ms does not.
    SpanBuilder builder = feed("###..###...###", SpanRule{30, 90, 90});
    finish_spans(builder);
    // The first span ends after frame 7, at 8 * 30 = 240. The last covers frames 11 to 13 and is
    // exactly the least length of 90 ms, so it stays.
    EXPECT_EQ(text(builder.spans), "0-240 330-420 ");
}

}  // namespace
