/*
 * Turns the third argument into an OptionRequest: parse_option looks up the letter after the dash
 * in option_table and hands the whole argument to the reader for that entry's value form. The
 * readers index from argument[2], so they need that lookup to have matched a dash and a letter
 * first. The same table serves reads_as_option, option_without_value and value_written_together,
 * which keeps them agreed on which letters exist and which take a sign.
 */
#include "cli/options.h"

#include <cstring>

namespace {

bool is_sign(char c) {
    return c == '+' || c == '-';
}

// A digit where the sign belongs is a sign left out: -t10:00:05.00 must not shift by five seconds.
OptionRequest time_request(const char* argument) {
    OptionRequest request;
    request.backward = argument[2] == '-';
    bool sign_left_out = argument[2] >= '0' && argument[2] <= '9';
    // The end test comes first: for "-t" argument[2] is the terminator, and argument + 3 would
    // point past it. Any other character that is no digit and no '-' counts as forward.
    request.valid = argument[2] != '\0' && !sign_left_out &&
                    read_written_time(argument + 3, std::strlen(argument + 3), request.shift);
    return request;
}

// Without a sign the name starts right after the letter, and the shift is forward.
OptionRequest signed_name_request(const char* argument) {
    OptionRequest request;
    request.backward = argument[2] == '-';
    // Only one sign is taken off, so "-f--a.avi" goes backward by the video "-a.avi".
    request.name = is_sign(argument[2]) ? argument + 3 : argument + 2;
    request.valid = !request.name.empty();
    return request;
}

OptionRequest name_request(const char* argument) {
    OptionRequest request;
    // A sign is part of the name here: "-a+ref.srt" names "+ref.srt".
    request.name = argument + 2;
    request.valid = !request.name.empty();
    return request;
}

// Digits from text on; false when there are none or they pass largest_rate_part.
bool read_rate_part(const char*& text, std::int64_t& value) {
    const char* first = text;
    value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Checked after each digit, so a long run of digits is refused before value can overflow.
        // Leading zeros cost nothing: "025" reads as 25.
        if (value > largest_rate_part) return false;
    }
    return text != first;
}

// A positive rate from text on: whole (25), decimal (23.976 as 23976/1000) or a
// fraction of whole numbers (24000/1001). Stops at the first character past it.
bool read_rate(const char*& text, Fraction& rate) {
    rate.denominator = 1;
    if (!read_rate_part(text, rate.numerator)) return false;
    if (*text == '/') {
        ++text;
        if (!read_rate_part(text, rate.denominator) || rate.denominator == 0) return false;
    } else if (*text == '.') {
        const char* point = text++;
        for (; *text >= '0' && *text <= '9'; ++text) {
            // "23.976" goes 23/1, 239/10, 2397/100, 23976/1000. The fraction is not reduced, and
            // trailing zeros count towards the limit.
            rate.numerator = rate.numerator * 10 + (*text - '0');
            rate.denominator *= 10;
            if (rate.numerator > largest_rate_part || rate.denominator > largest_rate_part) return false;
        }
        // Refuses "25.", a point with no digit after it.
        if (text == point + 1) return false;
    }
    return rate.numerator > 0;
}

OptionRequest rate_request(const char* argument) {
    OptionRequest request;
    const char* source = argument + 2;
    const char* text = source;
    request.valid = read_rate(text, request.source_rate) && *text == ':';
    if (!request.valid) return request;
    const char* target = ++text;
    request.valid = read_rate(text, request.target_rate) && *text == '\0';
    if (!request.valid) return request;
    // target - 1 is the colon and the end is exclusive, so "-r25:23.976" gives "25" here.
    request.source_rate_text.assign(source, target - 1);
    request.target_rate_text = target;
    return request;
}

bool takes_sign(const OptionEntry& entry) {
    return entry.value == OptionValue::time || entry.value == OptionValue::signed_name;
}

}  // namespace

const OptionEntry option_table[] = {
    {'t', OptionKind::time_shift, OptionValue::time, 0, &usage_time_form, &usage_time_lines, &shift_apart_format},
    {'f', OptionKind::video_shift, OptionValue::signed_name, 0, &usage_video_form, &usage_video_lines,
     &name_apart_format},
    {'s', OptionKind::soft_table, OptionValue::name, 1, &usage_soft_table_form, &usage_soft_table_lines,
     &name_apart_format},
    {'h', OptionKind::hard_table, OptionValue::name, 1, &usage_hard_table_form, &usage_hard_table_lines,
     &name_apart_format},
    {'r', OptionKind::frame_rate, OptionValue::rates, 0, &usage_frame_rate_form, &usage_frame_rate_lines,
     &rates_apart_format},
    {'a', OptionKind::align, OptionValue::name, 0, &usage_align_form, &usage_align_lines, &name_apart_format},
};
// The header declares the table without a size, so its length can be counted only where the rows
// are.
const int option_count = sizeof option_table / sizeof option_table[0];

const OptionEntry* find_option(char letter) {
    for (const OptionEntry& entry : option_table) {
        if (entry.letter == letter) return &entry;
    }
    return nullptr;
}

OptionRequest parse_option(const char* argument) {
    OptionRequest request;
    if (argument == nullptr) return request;
    // For "-" alone argument[1] is the terminator, which no row has as its letter.
    const OptionEntry* entry = argument[0] == '-' ? find_option(argument[1]) : nullptr;
    if (entry != nullptr) {
        switch (entry->value) {
            case OptionValue::time: request = time_request(argument); break;
            case OptionValue::signed_name: request = signed_name_request(argument); break;
            case OptionValue::name: request = name_request(argument); break;
            case OptionValue::rates: request = rate_request(argument); break;
        }
    }
    // Set after the switch, since each reader returns a fresh request that replaces the whole of
    // this one.
    request.kind = entry != nullptr ? entry->kind : OptionKind::unknown;
    request.argument = argument;
    return request;
}

bool reads_as_option(const char* argument) {
    OptionKind kind = parse_option(argument).kind;
    if (kind != OptionKind::none && kind != OptionKind::unknown) return true;
    // The table does not know these words, and they are compared whole, so "--helpful.srt" stays a
    // file's name.
    for (const char* word : {"--help", "--version", "/?"}) {
        if (std::strcmp(argument, word) == 0) return true;
    }
    return false;
}

const OptionEntry* option_without_value(const char* argument) {
    const OptionEntry* entry = argument[0] == '-' ? find_option(argument[1]) : nullptr;
    if (entry == nullptr) return nullptr;
    // "-t+" steps over its sign to the end and gives the entry; "-s+" has the value "+" and gives
    // null.
    const char* value = argument + 2 + (takes_sign(*entry) && is_sign(argument[2]) ? 1 : 0);
    return *value == '\0' ? entry : nullptr;
}

std::string value_written_together(const char* option, const char* value) {
    const OptionEntry* entry = find_option(option[1]);
    // A sign on either side is enough: "-t-" and "2.5" make "-t-2.5", with no '+' put between.
    bool sign_given = option[2] != '\0' || is_sign(value[0]);
    return std::string(option) + (entry != nullptr && takes_sign(*entry) && !sign_given ? "+" : "") + value;
}
