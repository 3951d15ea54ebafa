/*
 * Turns a run of frame decisions into spans of speech. The builder holds at most one open span,
 * counted in frames; a pause too long to join, or the end of the sound, closes it. Only then is it
 * converted to milliseconds and kept or dropped.
 */
#include "video/speech_spans.h"

namespace {

void close_open_span(SpanBuilder& builder) {
    if (builder.open_start < 0) return;
    std::int64_t start = builder.open_start * builder.rule.frame_ms;
    std::int64_t end = builder.open_end * builder.rule.frame_ms;
    // Cleared before the checks below, so a dropped span is closed too.
    builder.open_start = -1;
    if (end - start < builder.rule.min_span_ms) return;
    // Past a TimeValue's range (596 hours) nothing is kept.
    if (end > INT32_MAX) return;
    builder.spans.push_back(EventTimes{static_cast<TimeValue>(start), static_cast<TimeValue>(end)});
}

bool pause_joins(const SpanBuilder& builder, std::int64_t pause_frames) {
    return pause_frames * builder.rule.frame_ms < builder.rule.close_gap_ms;
}

}  // namespace

SpanBuilder start_spans(SpanRule rule) {
    return SpanBuilder{rule, 0, -1, 0, {}};
}

void add_frame_decision(SpanBuilder& builder, bool speech) {
    std::int64_t frame = builder.frames++;
    if (speech) {
        // A span still open here is one whose pause so far joins.
        if (builder.open_start < 0) builder.open_start = frame;
        builder.open_end = frame + 1;
    } else if (builder.open_start >= 0 && !pause_joins(builder, frame + 1 - builder.open_end)) {
        // The pause counts this frame: with 10 ms frames and a 30 ms gap, the third silent frame
        // closes the span.
        close_open_span(builder);
    }
}

void finish_spans(SpanBuilder& builder) {
    close_open_span(builder);
}
