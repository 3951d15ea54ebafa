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
bool is_control_byte(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != '\x1A';
}

struct ControlBytes {
    std::size_t count = 0;
    bool nul = false;
};

void add_byte(ControlBytes& found, unsigned char c) {
    found.count += is_control_byte(c) ? 1 : 0;
    found.nul = found.nul || c == 0;
}

ControlBytes count_control_bytes(const char* data, std::size_t size) {
    const std::uint64_t spaces = 0x2020202020202020, high_bits = 0x8080808080808080;
    ControlBytes found;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (((word - spaces) & ~word & high_bits) == 0) continue;  // no byte below a space: most words
        for (std::size_t j = i; j < i + 8; ++j) add_byte(found, static_cast<unsigned char>(data[j]));
    }
    for (; i < size; ++i) add_byte(found, static_cast<unsigned char>(data[i]));
    return found;
}

// Editors and renderers keep the odd stray control byte of a text, written by some
// old tool or a slip of the keyboard; a file that is not text has them all through.
const std::size_t stray_control_bytes = 4;
const std::size_t text_bytes_per_control_byte = 64;

bool is_binary_text(const ControlBytes& found, std::size_t size) {
    return found.nul ||
           (found.count > stray_control_bytes && found.count * text_bytes_per_control_byte > size);
}

bool begins_with(const char* data, std::size_t size, const char* signature, std::size_t length) {
    return size >= length && std::memcmp(data, signature, length) == 0;
}

// An MPEG transport stream: a sync byte at the start of each of its first packets,
// of 188 bytes, or of 192 with a time stamp before each (Blu-ray's M2TS).
bool is_transport_stream(const char* data, std::size_t size) {
    for (std::size_t packet : {188, 192}) {
        std::size_t first = packet == 188 ? 0 : 4;
        if (size > first + 2 * packet && data[first] == 0x47 && data[first + packet] == 0x47 &&
            data[first + 2 * packet] == 0x47) {
            return true;
        }
    }
    return false;
}

// What films, sound, pictures and archives begin with; no subtitle file begins so.
bool has_media_signature(const char* data, std::size_t size) {
    static const struct {
        const char* bytes;
        std::size_t length;
    } signatures[] = {
        {"\x1A\x45\xDF\xA3", 4},          // Matroska, WebM
        {"RIFF", 4},                       // AVI, WAV
        {"OggS", 4},
        {"ID3", 3},                        // MP3
        {"fLaC", 4},
        {"\x89PNG\r\n\x1A\n", 8},
        {"PK\x03\x04", 4},                 // ZIP, and what is built on it
        {"PK\x05\x06", 4},                 // an empty ZIP
        {"PK\x07\x08", 4},                 // a ZIP written as a stream
    };
    for (const auto& signature : signatures) {
        if (begins_with(data, size, signature.bytes, signature.length)) return true;
    }
    bool mp4 = size >= 8 && std::memcmp(data + 4, "ftyp", 4) == 0;  // its first box
    return mp4 || is_transport_stream(data, size);
}

// An end of text that more than its like follows is no end of a text file: the
// text after it would be lost.
bool holds_binary_bytes(const char* data, std::size_t size) {
    if (has_media_signature(data, size)) return true;
    const char* end_of_text = static_cast<const char*>(std::memchr(data, '\x1A', size));
    std::size_t text = end_of_text == nullptr ? size : static_cast<std::size_t>(end_of_text - data);
    if (is_binary_text(count_control_bytes(data, text), text)) return true;
    for (std::size_t i = text; i < size; ++i) {
        if (data[i] != '\x1A') return true;
    }
    return false;
}

// Bytes as they are; UTF-16's own zero bytes are text, and its decoded text is looked at instead.
bool is_binary(const TextStart& start, const LeadLines& lead) {
    if (start.encoding == TextEncoding::bytes) return holds_binary_bytes(start.lead.lead, start.lead.size);
    ControlBytes found;
    std::size_t size = 0;
    for (const Line& line : lead.lines) {
        ControlBytes in_line = count_control_bytes(line.text, line.length);
        found.count += in_line.count;
        found.nul = found.nul || in_line.nul;
        size += line.length + line_end_size(line.end);
    }
    return is_binary_text(found, size);
}

void tell_format(SubtitleInput& input) {
    LeadLines lead;
    read_lead_lines(input.start, lead);
    input.format = SubtitleFormat::none;
    input.why = NoSubtitles::utf32;
    if (has_utf32_mark(input.start.lead.lead, input.start.lead.size)) return;
    input.why = NoSubtitles::binary;
    if (is_binary(input.start, lead)) return;
    // A unit that does not decode ends the lead's text, which is then no emptier than the file.
    input.why = lead.decoding->text.malformed ? NoSubtitles::bad_utf16 : NoSubtitles::empty;
    if (lead.lines.empty()) return;
    // The mark is not part of the first line's text.
    lead.lines[0] = line_past_mark(lead.lines[0]);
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

PassReport rewrite_subtitle_file(SubtitleInput& input, ByteWriter output, const ShiftRule& rule, int helpers) {
    PassJob job{text_reader(input.start), output, rule};
    job.helpers = helpers;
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
    list.bad_utf16 = input->start.text.malformed;
    return list;
}

bool script_has_events_section(ByteReader raw) {
    std::unique_ptr<SubtitleInput> input = new_subtitle_input();
    return !open_subtitle_input(*input, raw) || has_events_section(text_reader(input->start));
}
