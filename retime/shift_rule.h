#pragma once
#include "timecode/time_code.h"

// Turns an event's start time into the shift for the whole event line. The
// pass knows only this; what stands behind the context is the rule's own.
struct ShiftRule {
    TimeValue (*shift_for_start)(void* context, TimeValue start);
    void* context;
};

// The rule of plain mode: the same shift whatever the start.
ShiftRule constant_shift_rule(TimeValue* shift);

enum class ShiftMode { plain, hard, soft };
