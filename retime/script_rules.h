#pragma once
#include "retime/format_table.h"
#include "retime/pass.h"

// SSA/ASS: the Start and End of every event line move by the rule; every line
// goes out ending in CR LF, as the renderers' own tools write scripts.
PassReport script_pass(const PassJob& job);

// A section line anywhere in the lead, whose first line that is not blank is whole.
bool is_script_lead(const LeadLines& lead, std::size_t first);

// Which fields of an event line are its Start and End, counted from 0 as the
// events section's Format line names them: field 0 follows the line's kind
// ("Dialogue:") and blanks, each next one a comma.
struct EventFormat {
    int start;
    int end;
};

// Where the fields are without a Format line that names both: Start from the first
// to the second comma, End from the second to the third comma, or to the end.
constexpr EventFormat fixed_event_format = {1, 2};

// The Start and End a Format line names ("Format: Start, End, Style, Text"), any
// case, blanks around the names; false when the line is no Format line or does not
// name both.
bool read_event_format(const Line& line, EventFormat& format);

// Retimes the Start and End of an event line, each read only when the whole field
// is a time, and hands the line on. False, with nothing handed on, when they are
// not both times.
bool put_event_line(Pass& pass, const Line& line, EventFormat format);

// Whether a script's text holds an events section line, read by the pass's own line rules up to
// the first one and keeping nothing else. A text that cannot be read to its end counts as one
// that has: the pass that reads it says why.
bool has_events_section(ByteReader text);
