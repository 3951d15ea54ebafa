#pragma once
#include <cstdint>
#include <vector>

#include "timecode/time_code.h"

// How a detector's frame decisions become the spans where people speak.
struct SpanRule {
    int frame_ms;      // the sound one decision covers
    int close_gap_ms;  // a pause shorter than this joins the speech on both sides
    int min_span_ms;   // a span shorter than this, once pauses are joined, is dropped
};

// Decisions go in one at a time; a span is final, and appended to spans, as soon
// as the pause after it is too long to join, so spans grow while a film decodes.
struct SpanBuilder {
    SpanRule rule;
    std::int64_t frames;      // decisions taken
    std::int64_t open_start;  // first frame of the span still growing; -1 when none
    std::int64_t open_end;    // one past its last speech frame
    std::vector<EventTimes> spans;
};

SpanBuilder start_spans(SpanRule rule);

void add_frame_decision(SpanBuilder& builder, bool speech);

// The sound has ended: the span still growing, if any, is final.
void finish_spans(SpanBuilder& builder);
