#include "retime/subtitle_format.h"

#include <cstring>
#include <memory>

#include "bytes/lead_reader.h"
#include "retime/script_pass.h"
#include "retime/subrip_pass.h"
#include "retime/timing_line.h"
#include "retime/webvtt_pass.h"

namespace {

// The lines of the first bytes, as the line reader will see them.
struct LeadLines {
    const char* data;
    std::size_t size;
    bool whole;
    std::size_t at = 0;
};

// False when no whole line is left: the next one may go on past the bytes at hand.
bool next_lead_line(LeadLines& lines, const char*& text, std::size_t& length) {
    if (lines.at >= lines.size) return false;
    std::size_t at = lines.at;
    while (at < lines.size && lines.data[at] != '\n' && lines.data[at] != '\r' && lines.data[at] != '\x1A') ++at;
    if (at == lines.size && !lines.whole) return false;
    text = lines.data + lines.at;
    length = at - lines.at;
    if (at < lines.size && lines.data[at] == '\x1A') at = lines.size;  // the end of the text
    else if (at + 1 < lines.size && lines.data[at] == '\r' && lines.data[at + 1] == '\n') at += 2;
    else ++at;
    lines.at = at;
    return true;
}

// Digits only, blanks around them allowed.
bool is_cue_number(const char* text, std::size_t length) {
    std::size_t at = 0;
    while (at < length && is_blank(text[at])) ++at;
    std::size_t first_digit = at;
    while (at < length && text[at] >= '0' && text[at] <= '9') ++at;
    return at > first_digit && is_blank_text(text + at, length - at);
}

bool is_webvtt_signature(const char* data, std::size_t size, bool whole) {
    static const char signature[] = "WEBVTT";
    const std::size_t length = sizeof signature - 1;
    if (size < length || std::memcmp(data, signature, length) != 0) return false;
    if (size == length) return whole;
    char after = data[length];
    return after == ' ' || after == '\t' || after == '\n' || after == '\r' || after == '\x1A';
}

bool starts_as_subrip(LeadLines lines) {
    const char* text;
    std::size_t length;
    do {
        if (!next_lead_line(lines, text, length)) return false;
    } while (is_blank_text(text, length));
    if (!is_cue_number(text, length) || !next_lead_line(lines, text, length)) return false;
    // A first timing line that cannot be read still makes the file SubRip: it is kept and counted.
    TimingLine split;
    SubripTime start, end;
    return read_subrip_timing(text, length, split, start, end) || holds_arrow(text, length);
}

}  // namespace

SubtitleFormat detect_subtitle_format(const char* data, std::size_t size, bool whole) {
    static const char byte_order_mark[] = "\xEF\xBB\xBF";
    if (size >= 3 && std::memcmp(data, byte_order_mark, 3) == 0) {
        data += 3;
        size -= 3;
    }
    if (is_webvtt_signature(data, size, whole)) return SubtitleFormat::webvtt;
    if (starts_as_subrip(LeadLines{data, size, whole})) return SubtitleFormat::subrip;
    return SubtitleFormat::script;
}

// Kept out of the run's code around it, which runs once and which the compiler builds for size:
// inlined there, the passes' loops lose their fast division.
[[gnu::noinline]] PassReport rewrite_subtitle_file(ByteReader input, ByteWriter output, ShiftRule rule) {
    auto lead = std::make_unique<LeadReader>();
    if (!read_lead(*lead, input)) {
        PassReport report;
        report.status = PassStatus::read_failed;
        return report;
    }
    ByteReader whole_input = lead_reader(*lead);
    switch (detect_subtitle_format(lead->lead, lead->size, lead->whole)) {
        case SubtitleFormat::webvtt: return rewrite_webvtt(whole_input, output, rule);
        case SubtitleFormat::subrip: return rewrite_subrip(whole_input, output, rule);
        case SubtitleFormat::script: break;
    }
    return rewrite_script(whole_input, output, rule);
}
