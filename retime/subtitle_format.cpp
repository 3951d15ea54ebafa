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
bool is_webvtt_signature(Line line) {
    static const char signature[] = "WEBVTT";
    const std::size_t length = sizeof signature - 1;
    std::size_t mark = utf8_mark_size(line.text, line.length);
    line.text += mark;
    line.length -= mark;
    if (line.length < length || std::memcmp(line.text, signature, length) != 0) return false;
    return line.length == length || is_blank(line.text[length]);
}

bool starts_as_subrip(LeadLines& lines, Line line) {
    while (is_blank_text(line.text, line.length)) {
        if (!next_lead_line(lines, line)) return false;
    }
    if (!is_cue_number(line) || !next_lead_line(lines, line)) return false;
    // A first timing line that cannot be read still makes the file SubRip: it is kept and counted.
    TimingLine split;
    CueTime start, end;
    return read_subrip_timing(line.text, line.length, split, start, end) || holds_arrow(line.text, line.length, false);
}

SubtitleFormat format_of_lead(const TextStart& start) {
    auto lead_text = std::make_unique<LeadText>();
    LeadLines lines{make_line_reader(lead_text_reader(*lead_text, start), lead_capacity), start.lead.whole};
    Line line;
    if (read_line(lines.reader, line) != LineStatus::line) return SubtitleFormat::script;
    if (is_webvtt_signature(line)) return SubtitleFormat::webvtt;  // a signature needs no whole line
    if (line.end == LineEnd::none && !lines.whole) return SubtitleFormat::script;
    // The mark is not part of a cue number.
    std::size_t mark = utf8_mark_size(line.text, line.length);
    line.text += mark;
    line.length -= mark;
    return starts_as_subrip(lines, line) ? SubtitleFormat::subrip : SubtitleFormat::script;
}

// Kept out of the run's code around it, which runs once and which the compiler builds for size:
// inlined there, the passes' loops lose their fast division.
[[gnu::noinline]] PassReport run_format_pass(SubtitleFormat format, const PassJob& job) {
    switch (format) {
        case SubtitleFormat::webvtt: return webvtt_pass(job);
        case SubtitleFormat::subrip: return subrip_pass(job);
        case SubtitleFormat::script: break;
    }
    return script_pass(job);
}

}  // namespace

bool open_subtitle_input(SubtitleInput& input, ByteReader raw) {
    if (!start_text(input.start, raw)) return false;
    input.format = format_of_lead(input.start);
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
    list.encoding = input->start.encoding;
    PassJob job{text_reader(input->start), discarding_writer(), ShiftRule(), &list.events};
    list.report = run_format_pass(input->format, job);
    return list;
}
