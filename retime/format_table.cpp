#include "retime/format_table.h"

#include "retime/bracket_lines.h"
#include "retime/microdvd_rules.h"
#include "retime/mpl2_rules.h"
#include "retime/script_rules.h"
#include "retime/subrip_rules.h"
#include "retime/webvtt_rules.h"
#include "timecode/cue_time.h"

namespace {

// In the enum's order. MPL2's .txt and MicroDVD's .sub (VobSub's too) say no one format.
constexpr FormatEntry entries[] = {
    {SubtitleFormat::none, "", millisecond_unit, 0, nullptr, {}},
    {SubtitleFormat::script, "SSA/ASS", hundredth_unit, largest_time_value, script_pass, {"ass", "ssa"}},
    {SubtitleFormat::subrip, "SubRip", millisecond_unit, largest_cue_time, subrip_pass, {"srt"}},
    {SubtitleFormat::webvtt, "WebVTT", millisecond_unit, largest_cue_time, webvtt_pass, {"vtt"}},
    {SubtitleFormat::mpl2, "MPL2", tenth_unit, largest_mpl2_time, mpl2_pass, {}},
    {SubtitleFormat::microdvd, "MicroDVD", millisecond_unit, largest_cue_time, microdvd_pass, {}},
};

constexpr bool in_enum_order() {
    for (std::size_t i = 0; i < sizeof entries / sizeof entries[0]; ++i) {
        if (static_cast<std::size_t>(entries[i].format) != i) return false;
    }
    return true;
}
static_assert(in_enum_order(), "a format's entry stands at its value");

// A signature needs no whole line. Cues whose numbers and blank lines are off are SubRip
// still, as players read them; a section line anywhere makes a script, whose events may
// come after a long header.
const FormatSign signs[] = {
    {SubtitleFormat::webvtt, is_webvtt_lead},
    {SubtitleFormat::subrip, is_subrip_lead},
    {SubtitleFormat::mpl2, is_mpl2_lead},
    {SubtitleFormat::microdvd, is_microdvd_lead},
    {SubtitleFormat::script, is_script_lead},
    {SubtitleFormat::subrip, holds_subrip_timing_line},
};

}  // namespace

const FormatEntry& format_entry(SubtitleFormat format) {
    return entries[static_cast<int>(format)];
}

SubtitleFormat format_named_by(const std::string& extension) {
    for (const FormatEntry& entry : entries) {
        for (const char* named : entry.extensions) {
            if (named != nullptr && extension == named) return entry.format;
        }
    }
    return SubtitleFormat::none;
}

FormatSigns format_signs() {
    return FormatSigns{signs, sizeof signs / sizeof signs[0]};
}
