/*
 * Splits the value of -a at its first colon into a choice of track or speech and a file name, and
 * keeps the whole value as the name, with no error, when the text before the colon is no such
 * choice.
 */
#include "cli/reference_choice.h"

namespace {

bool all_of(const std::string& text, bool (*test)(char)) {
    for (char c : text) {
        if (!test(c)) return false;
    }
    return !text.empty();
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

ReferenceChoice read_reference_choice(const std::string& value) {
    ReferenceChoice choice;
    choice.name = value;
    std::size_t colon = value.find(':');
    if (colon == std::string::npos) return choice;
    std::string text = value.substr(0, colon);
    if (text == "speech") {
        choice.speech = true;
    } else if (all_of(text, is_digit) && text.size() <= 4) {
        choice.track.pick = TrackPick::number;
        choice.track.number = 0;
        // Four digits at most keep the number well inside an int: "12" is built as 1, then 1 * 10
        // + 2.
        for (char digit : text) choice.track.number = choice.track.number * 10 + (digit - '0');
    } else if (all_of(text, is_letter) && text.size() >= 2 && text.size() <= 3) {
        choice.track.pick = TrackPick::language;
        choice.track.language = text;
    } else {
        return choice;
    }
    choice.chosen = true;
    choice.text = text;
    choice.name = value.substr(colon + 1);
    return choice;
}
