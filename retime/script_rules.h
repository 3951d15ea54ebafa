#pragma once
#include "retime/pass.h"

// SSA/ASS: the Start and End of every event line move by the rule; every line
// goes out ending in CR LF, as the renderers' own tools write scripts.
PassReport script_pass(const PassJob& job);

// Retimes the Start (first to second comma) and End (second to third comma, or
// to the end) of an event line, each read only when the whole field is a time,
// and hands the line on. False, with nothing handed on, when they are not both times.
bool put_event_line(Pass& pass, const Line& line);
