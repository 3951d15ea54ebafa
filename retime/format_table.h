#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "bytes/line_reader.h"
#include "bytes/text_encoding.h"
#include "retime/pass.h"

// Every subtitle format the program reads, and what each gives the rest of it.
// A new format is its own rules file, a value here and its rows in the table.
// none: no format was found, and nothing should be written from it.
enum class SubtitleFormat { none, script, subrip, webvtt, mpl2, microdvd };

// The first block's lines, read once, as the line reader hands them out. The
// reader's one buffer holds all of the block's text twice over, so it never
// moves and every line stays where it was handed out. The first line's text
// is without its byte order mark.
struct LeadLines {
    std::unique_ptr<LeadText> decoding;
    LineReader reader;
    std::vector<Line> lines;
    bool whole;  // the block is the whole file: its last line ends there
};

// A line cut by the block's end is not known.
inline bool is_whole(const LeadLines& lead, std::size_t i) {
    return lead.lines[i].end != LineEnd::none || lead.whole;
}

// Some whole line of the lead, from first on, passes the test; none when first itself is not whole.
inline bool any_whole_line(const LeadLines& lead, std::size_t first, bool (*test)(const Line& line)) {
    if (!is_whole(lead, first)) return false;
    for (std::size_t i = first; i < lead.lines.size(); ++i) {
        if (is_whole(lead, i) && test(lead.lines[i])) return true;
    }
    return false;
}

// Whether the lead is of a format; first is its first line that is not blank,
// which may be cut by the block's end.
using LeadTest = bool (*)(const LeadLines& lead, std::size_t first);

struct FormatEntry {
    SubtitleFormat format;
    const char* name;      // as messages name it
    TimeValue unit;        // the finest step its times hold, in milliseconds: what a shift is rounded to
    TimeValue largest_time;  // the most any of its times can be written as
    PassReport (*pass)(const PassJob& job);
    const char* extensions[2];  // names' endings, in lower case, that say this format and no other
};

// The entry of a format that is one.
const FormatEntry& format_entry(SubtitleFormat format);

// The format a name's ending (in lower case, without its dot) says, or none.
SubtitleFormat format_named_by(const std::string& extension);

// Summaries show a format's times in milliseconds, or in hundredths where it holds none finer.
inline bool shows_milliseconds(SubtitleFormat format) {
    return format_entry(format).unit < hundredth_unit;
}

// How a format is told, tried in the table's order; the first whose test holds is the lead's.
struct FormatSign {
    SubtitleFormat format;
    LeadTest test;
};

struct FormatSigns {
    const FormatSign* signs;
    std::size_t count;
};

FormatSigns format_signs();
