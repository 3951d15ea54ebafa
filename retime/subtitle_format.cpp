#include "retime/subtitle_format.h"

#include <cstring>
#include <memory>

#include "bytes/line_reader.h"
#include "retime/blanks.h"
#include "retime/script_rules.h"
#include "retime/subrip_rules.h"
#include "retime/webvtt_rules.h"

namespace {

// The first lines, as the line reader hands them out; only whole ones count:
// the last line of a block that is not the whole file may go on past it.
struct LeadLines {
    LineReader reader;
    bool whole;
};

bool next_lead_line(LeadLines& lines, Line& line) {
    if (read_line(lines.reader, line) != LineStatus::line) return false;
    return line.end != LineEnd::none || lines.whole;
}

// Digits only, blanks around them allowed.
bool is_cue_number(const Line& line) {
    std::size_t at = 0;
    while (at < line.length && is_blank(line.text[at])) ++at;
    std::size_t first_digit = at;
    while (at < line.length && line.text[at] >= '0' && line.text[at] <= '9') ++at;
    return at > first_digit && is_blank_text(line.text + at, line.length - at);
}

// "WEBVTT", alone or followed by a blank and more.
bool is_webvtt_signature(const Line& line) {
    static const char signature[] = "WEBVTT";
    const std::size_t length = sizeof signature - 1;
    if (line.length < length || std::memcmp(line.text, signature, length) != 0) return false;
    return line.length == length || is_blank(line.text[length]);
}

// The first line that is not blank is a cue number, and a timing line follows it.
bool starts_as_subrip(LeadLines& lines, Line line) {
    if (!is_cue_number(line) || !next_lead_line(lines, line)) return false;
    // A first timing line that cannot be read still makes the file SubRip: it is kept and counted.
    TimingLine split;
    CueTime start, end;
    return read_subrip_timing(line.text, line.length, split, start, end) || holds_arrow(line.text, line.length, false);
}

// Some players take a file of cues without their numbers.
bool starts_with_timing_line(const Line& line) {
    TimingLine split;
    CueTime start, end;
    return read_subrip_timing(line.text, line.length, split, start, end);
}

bool is_section_line(const Line& line) {
    std::size_t first = 0, last = line.length;
    while (first < last && is_blank(line.text[first])) ++first;
    while (last > first && is_blank(line.text[last - 1])) --last;
    return last - first >= 2 && line.text[first] == '[' && line.text[last - 1] == ']';
}

// Bytes below a space that text does not hold: what a film, a program or a
// compressed file is full of. Tab, the line ends, vertical tab and form feed are
// text, and 0x1A ends it.
bool is_binary_byte(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != '\x1A';
}

// The lead's text, up to the end of it, holds a byte of no text: nothing else is looked at.
bool holds_binary(Line line, LeadLines& lines) {
    do {
        for (std::size_t i = 0; i < line.length; ++i) {
            if (is_binary_byte(static_cast<unsigned char>(line.text[i]))) return true;
        }
    } while (read_line(lines.reader, line) == LineStatus::line);
    return false;
}

// Any line of the lead a section line: a script, whose events may come after a long header.
bool holds_section_line(Line line, LeadLines& lines) {
    do {
        if ((line.end != LineEnd::none || lines.whole) && is_section_line(line)) return true;
    } while (read_line(lines.reader, line) == LineStatus::line);
    return false;
}

// Cues whose numbers and blank lines are off are SubRip still, as players read them.
bool holds_timing_line(Line line, LeadLines& lines) {
    do {
        if ((line.end != LineEnd::none || lines.whole) && starts_with_timing_line(line)) return true;
    } while (read_line(lines.reader, line) == LineStatus::line);
    return false;
}

LeadLines lead_lines(LeadText& lead_text, const TextStart& start) {
    return LeadLines{make_line_reader(lead_text_reader(lead_text, start), lead_capacity), start.lead.whole};
}

void tell_format(SubtitleInput& input) {
    auto lead_text = std::make_unique<LeadText>();
    LeadLines lines = lead_lines(*lead_text, input.start);
    Line line;
    input.format = SubtitleFormat::none;
    input.why = NoSubtitles::utf32;
    if (has_utf32_mark(input.start.lead.lead, input.start.lead.size)) return;
    input.why = NoSubtitles::empty;
    if (read_line(lines.reader, line) != LineStatus::line) return;
    if (holds_binary(line, lines)) {
        input.why = NoSubtitles::binary;
        return;
    }
    lines = lead_lines(*lead_text, input.start);
    read_line(lines.reader, line);
    // The mark is not part of the first line's text.
    std::size_t mark = utf8_mark_size(line.text, line.length);
    line.text += mark;
    line.length -= mark;
    if (is_webvtt_signature(line)) {  // a signature needs no whole line
        input.format = SubtitleFormat::webvtt;
        return;
    }
    while (is_blank_text(line.text, line.length) && (line.end != LineEnd::none || lines.whole)) {
        if (read_line(lines.reader, line) != LineStatus::line) return;
    }
    input.why = NoSubtitles::no_format;
    if (line.end == LineEnd::none && !lines.whole) return;
    if (starts_with_timing_line(line) || starts_as_subrip(lines, line)) {
        input.format = SubtitleFormat::subrip;
        return;
    }
    lines = lead_lines(*lead_text, input.start);
    read_line(lines.reader, line);
    if (holds_section_line(line, lines)) {
        input.format = SubtitleFormat::script;
        return;
    }
    lines = lead_lines(*lead_text, input.start);
    read_line(lines.reader, line);
    if (holds_timing_line(line, lines)) input.format = SubtitleFormat::subrip;
}

// Kept out of the run's code around it, which runs once and which the compiler builds for size:
// inlined there, the passes' loops lose their fast division.
[[gnu::noinline]] PassReport run_format_pass(SubtitleFormat format, const PassJob& job) {
    switch (format) {
        case SubtitleFormat::webvtt: return webvtt_pass(job);
        case SubtitleFormat::subrip: return subrip_pass(job);
        case SubtitleFormat::script:
        case SubtitleFormat::none: break;
    }
    return script_pass(job);
}

}  // namespace

bool open_subtitle_input(SubtitleInput& input, ByteReader raw) {
    if (!start_text(input.start, raw)) return false;
    tell_format(input);
    return true;
}

PassReport rewrite_subtitle_file(SubtitleInput& input, ByteWriter output, const ShiftRule& rule) {
    PassJob job{text_reader(input.start), output, rule};
    return run_format_pass(input.format, job);
}

EventList list_subtitle_events(ByteReader raw) {
    EventList list;
    auto input = std::make_unique<SubtitleInput>();
    if (!open_subtitle_input(*input, raw)) {
        list.report.status = PassStatus::read_failed;
        return list;
    }
    list.format = input->format;
    list.why = input->why;
    list.encoding = input->start.encoding;
    if (input->format == SubtitleFormat::none) return list;
    PassJob job{text_reader(input->start), discarding_writer(), ShiftRule(), &list.events};
    list.report = run_format_pass(input->format, job);
    return list;
}
