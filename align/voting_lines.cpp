#include "align/voting_lines.h"

#include <cctype>
#include <cstring>

namespace {

struct Lines {
    std::vector<std::size_t> starts;  // of each line
    std::vector<std::size_t> ends;    // before its line end
};

// Every line, each ended by LF, CR LF or a lone CR, as the line reader counts them.
Lines split_lines(const std::string& text) {
    Lines lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        lines.starts.push_back(at);
        lines.ends.push_back(end);
        if (end == text.size()) break;
        at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string line_text(const std::string& text, const Lines& lines, std::size_t index) {
    if (index >= lines.starts.size()) return {};
    return text.substr(lines.starts[index], lines.ends[index] - lines.starts[index]);
}

std::string trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Without markup: HTML-like tags of SubRip and WebVTT, override blocks of a script, and a script's \N and \h.
std::string without_markup(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char close = c == '<' ? '>' : c == '{' ? '}' : 0;
        std::size_t end = close ? text.find(close, i) : std::string::npos;
        if (end != std::string::npos) {
            i = end;
            continue;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == 'N' || text[i + 1] == 'n' || text[i + 1] == 'h')) {
            out += '\n';
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A line of a cue that is all a note: in brackets, or begun by a music mark.
bool is_note_line(std::string line) {
    line = trimmed(line);
    if (starts_with(line, "-")) line = trimmed(line.substr(1));
    if (line.empty()) return true;
    for (const char* mark : {"\xe2\x99\xaa", "\xe2\x99\xab", "\xe2\x99\xac", "#", "*"}) {  // ♪ ♫ ♬
        if (starts_with(line, mark)) return true;
    }
    char first = line.front(), last = line.back();
    return (first == '[' && last == ']') || (first == '(' && last == ')');
}

// The script's fields of its Format line that an event line's fields follow: where Style and Text are.
struct EventFields {
    int style = 3;
    int text = 9;
};

EventFields fields_of_format(const std::string& format_line) {
    EventFields fields;
    std::size_t colon = format_line.find(':');
    std::string names = lower(format_line.substr(colon + 1));
    int index = 0;
    std::size_t at = 0;
    for (;;) {
        std::size_t comma = names.find(',', at);
        std::string name = trimmed(names.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (name == "style") fields.style = index;
        if (name == "text") fields.text = index;
        if (comma == std::string::npos) break;
        at = comma + 1;
        ++index;
    }
    return fields;
}

// A style named for signs, songs or karaoke, by any of its words.
bool is_sign_style(const std::string& style) {
    static const char* const words[] = {"sign", "signs", "karaoke", "kara", "song", "songs", "lyrics", "op", "ed",
                                        "opening", "ending", "title", "titles", "typeset", "ts", "romaji", "kanji"};
    std::string name = lower(style);
    std::size_t at = 0;
    while (at < name.size()) {
        while (at < name.size() && !std::isalpha(static_cast<unsigned char>(name[at]))) ++at;
        std::size_t end = at;
        while (end < name.size() && std::isalpha(static_cast<unsigned char>(name[end]))) ++end;
        std::string word = name.substr(at, end - at);
        for (const char* sign : words) {
            if (word == sign) return true;
        }
        at = end;
    }
    return false;
}

// \pos, \move and the karaoke tags \k, \K, \kf, \ko, in an override block.
bool has_sign_tags(const std::string& text) {
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        std::size_t close = text.find('}', open);
        std::string block = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
        if (block.find("\\pos(") != std::string::npos || block.find("\\move(") != std::string::npos) return true;
        for (std::size_t k = block.find("\\k"); k != std::string::npos; k = block.find("\\k", k + 1)) {
            char next = k + 2 < block.size() ? block[k + 2] : 0;
            if (std::isdigit(static_cast<unsigned char>(next)) || next == 'f' || next == 'o') return true;
        }
        if (block.find("\\K") != std::string::npos) return true;
    }
    return false;
}

// The event line's field of that index; the text field runs to the line's end.
std::string field(const std::string& line, int index, bool last) {
    std::size_t at = line.find(':') + 1;
    for (int i = 0; i < index; ++i) {
        at = line.find(',', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    std::size_t end = last ? std::string::npos : line.find(',', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool script_event_votes(const std::string& line, const EventFields& fields) {
    if (!starts_with(lower(trimmed(line)), "dialogue:")) return false;
    std::string text = field(line, fields.text, true);
    if (is_sign_style(trimmed(field(line, fields.style, false))) || has_sign_tags(text)) return false;
    return !is_sound_note(text);
}

// A cue's text: the lines after its timing line, up to an empty one.
std::string cue_text(const std::string& text, const Lines& lines, std::size_t timing_line) {
    std::string cue;
    for (std::size_t i = timing_line + 1; i < lines.starts.size(); ++i) {
        std::string line = line_text(text, lines, i);
        if (trimmed(line).empty()) break;
        cue += line + "\n";
    }
    return cue;
}

}  // namespace

bool is_sound_note(const std::string& text) {
    std::string plain = without_markup(text);
    std::size_t at = 0;
    while (at <= plain.size()) {
        std::size_t end = plain.find('\n', at);
        if (end == std::string::npos) end = plain.size();
        if (!is_note_line(plain.substr(at, end - at))) return false;
        at = end + 1;
    }
    return true;
}

std::vector<bool> voting_events(const std::string& text, SubtitleFormat format, const std::vector<ListedEvent>& events) {
    std::vector<bool> votes(events.size(), true);
    bool utf16 = text.size() >= 2 && ((text[0] == '\xff' && text[1] == '\xfe') || (text[0] == '\xfe' && text[1] == '\xff'));
    if (utf16) return votes;
    Lines lines = split_lines(text);
    EventFields fields;
    std::size_t format_line = 0;  // lines looked through for a Format line so far
    for (std::size_t e = 0; e < events.size(); ++e) {
        std::size_t index = static_cast<std::size_t>(events[e].line_number - 1);
        if (format == SubtitleFormat::script) {
            for (; format_line < index && format_line < lines.starts.size(); ++format_line) {
                std::string line = line_text(text, lines, format_line);
                if (starts_with(lower(line), "format:")) fields = fields_of_format(line);
            }
            votes[e] = script_event_votes(line_text(text, lines, index), fields);
        } else {
            votes[e] = !is_sound_note(cue_text(text, lines, index));
        }
    }
    return votes;
}
