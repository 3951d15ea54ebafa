#include "retime/subtitle_format.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "bytes/line_reader.h"
#include "retime/blanks.h"
#include "retime/script_rules.h"

namespace {

void read_lead_lines(const TextStart& start, LeadLines& lead) {
    lead.decoding = std::make_unique<LeadText>();
    const std::size_t most_text = lead_capacity / 2 * 3 + 3;  // UTF-16 units as UTF-8, and the mark
    lead.reader = make_line_reader(lead_text_reader(*lead.decoding, start), 4 * most_text);
    lead.whole = start.lead.whole;
    Line line;
    while (read_line(lead.reader, line) == LineStatus::line) lead.lines.push_back(line);
}

// Bytes below a space that text does not hold: what a film, a program or a
// compressed file is full of. Tab, the line ends, vertical tab and form feed are
// text, and 0x1A ends it.
bool is_binary_byte(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != '\x1A';
}

bool holds_control_byte(const char* data, std::size_t size) {
    const std::uint64_t spaces = 0x2020202020202020, high_bits = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (((word - spaces) & ~word & high_bits) == 0) continue;  // no byte below a space: most words
        for (std::size_t j = i; j < i + 8; ++j) {
            if (is_binary_byte(static_cast<unsigned char>(data[j]))) return true;
        }
    }
    for (; i < size; ++i) {
        if (is_binary_byte(static_cast<unsigned char>(data[i]))) return true;
    }
    return false;
}

// An end of text that more than its like follows is no end of a text file, but a
// byte of a film or a program: Matroska begins with one.
bool holds_binary_bytes(const char* data, std::size_t size) {
    const char* end_of_text = static_cast<const char*>(std::memchr(data, '\x1A', size));
    std::size_t text = end_of_text == nullptr ? size : static_cast<std::size_t>(end_of_text - data);
    if (holds_control_byte(data, text)) return true;
    for (std::size_t i = text; i < size; ++i) {
        if (data[i] != '\x1A') return true;
    }
    return false;
}

// Bytes as they are; UTF-16's own zero bytes are text, and its decoded text is looked at instead.
bool is_binary(const TextStart& start, const LeadLines& lead) {
    if (start.encoding == TextEncoding::bytes) return holds_binary_bytes(start.lead.lead, start.lead.size);
    for (const Line& line : lead.lines) {
        if (holds_control_byte(line.text, line.length)) return true;
    }
    return false;
}

void tell_format(SubtitleInput& input) {
    LeadLines lead;
    read_lead_lines(input.start, lead);
    input.format = SubtitleFormat::none;
    input.why = NoSubtitles::utf32;
    if (has_utf32_mark(input.start.lead.lead, input.start.lead.size)) return;
    input.why = NoSubtitles::binary;
    if (is_binary(input.start, lead)) return;
    input.why = NoSubtitles::empty;
    if (lead.lines.empty()) return;
    // The mark is not part of the first line's text.
    Line& first = lead.lines[0];
    std::size_t mark = utf8_mark_size(first.text, first.length);
    first.text += mark;
    first.length -= mark;
    std::size_t at = 0;
    while (at < lead.lines.size() && is_whole(lead, at) && is_blank_text(lead.lines[at].text, lead.lines[at].length)) ++at;
    if (at == lead.lines.size()) return;
    input.why = NoSubtitles::no_format;
    FormatSigns signs = format_signs();
    for (std::size_t i = 0; i < signs.count; ++i) {
        if (signs.signs[i].test(lead, at)) {
            input.format = signs.signs[i].format;
            return;
        }
    }
}

// Kept out of the run's code around it, which runs once and which the compiler builds for size:
// inlined there, the passes' loops lose their fast division.
[[gnu::noinline]] PassReport run_format_pass(SubtitleFormat format, const PassJob& job) {
    return format_entry(format).pass(job);
}

}  // namespace

std::unique_ptr<SubtitleInput> new_subtitle_input() {
    return std::unique_ptr<SubtitleInput>(new SubtitleInput);
}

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
    std::unique_ptr<SubtitleInput> input = new_subtitle_input();
    if (!open_subtitle_input(*input, raw)) {
        list.report.status = PassStatus::read_failed;
        return list;
    }
    list.format = input->format;
    list.why = input->why;
    if (input->format == SubtitleFormat::none) return list;
    PassJob job{text_reader(input->start), discarding_writer(), ShiftRule(), &list.events};
    list.report = run_format_pass(input->format, job);
    return list;
}

bool script_has_events_section(ByteReader raw) {
    std::unique_ptr<SubtitleInput> input = new_subtitle_input();
    return !open_subtitle_input(*input, raw) || has_events_section(text_reader(input->start));
}
