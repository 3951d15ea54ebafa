// Every message of the program is listed in the manual page of its language, in its own words,
// among the messages and diagnostics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/documents_test.h"

namespace {

struct Message {
    std::string name;
    std::string russian;
    std::string english;
};

// The value of the C string literal whose opening quote is at at; at is left past its closing quote.
std::string literal_at(const std::string& source, std::size_t& at) {
    std::string value;
    for (++at; at < source.size() && source[at] != '"'; ++at) {
        if (source[at] != '\\') {
            value += source[at];
            continue;
        }
        char escaped = source[++at];
        value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    ++at;
    return value;
}

// Each "const Text name = {russian, english};", the literals of each part joined as the compiler joins them.
std::vector<Message> messages_of(const std::string& source) {
    std::vector<Message> messages;
    const std::string opening = "const Text ";
    for (std::size_t at = source.find(opening); at != std::string::npos; at = source.find(opening, at)) {
        at += opening.size();
        std::size_t name_end = source.find_first_of(" =", at);
        Message message{source.substr(at, name_end - at), "", ""};
        std::size_t close = source.find("};", at);
        std::string* part = &message.russian;
        for (at = source.find('{', at) + 1; at < close;) {
            if (source[at] == '"') {
                *part += literal_at(source, at);
            } else if (source.compare(at, 2, "//") == 0) {
                at = source.find('\n', at);
            } else {
                if (source[at] == ',') part = &message.english;
                ++at;
            }
        }
        messages.push_back(message);
    }
    return messages;
}

// The parts of a line of a format around its conversions (%s, %d, %ld, %c); "%%" is a percent sign.
std::vector<std::string> fixed_parts(const std::string& format_line) {
    std::vector<std::string> parts(1);
    for (std::size_t at = 0; at < format_line.size(); ++at) {
        if (format_line[at] != '%') {
            parts.back() += format_line[at];
        } else if (format_line[at + 1] == '%') {
            parts.back() += '%';
            ++at;
        } else {
            at = format_line.find_first_of("sdci", at);
            if (at == std::string::npos) break;
            parts.emplace_back();
        }
    }
    return parts;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
}

// Whether one line of the page holds the fixed parts in order, whatever stands for the values
// between. A whole line of a message starts where a word does and ends the page's line; a piece
// the program puts into a line of its own making may stand anywhere.
bool page_lists(const std::vector<std::string>& page_lines, const std::string& format_line, bool whole = true) {
    std::vector<std::string> parts = fixed_parts(format_line);
    for (const std::string& line : page_lines) {
        std::size_t at = 0;
        bool all = true;
        for (std::size_t i = 0; i < parts.size() && all; ++i) {
            std::size_t found = line.find(parts[i], at);
            all = found != std::string::npos &&
                  (!whole || i > 0 || parts[i].empty() || found == 0 || line[found - 1] == ' ');
            at = all ? found + parts[i].size() : at;
        }
        if (all && (!whole || parts.back().empty() || at == line.size())) return true;
    }
    return false;
}

// Each line of a text with whether it is whole: all are but a last one without its line end.
void expect_listed(const std::vector<std::string>& page_lines, const std::string& text, const std::string& name) {
    std::vector<std::string> lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool whole = i + 1 < lines.size() || text.back() == '\n';
        if (!lines[i].empty()) {
            EXPECT_TRUE(page_lists(page_lines, lines[i], whole)) << name << ": " << lines[i];
        }
    }
}

// The lines of the page's messages and diagnostics: from the first heading to the second.
std::vector<std::string> listing_lines(const std::string& path, const std::string& first, const std::string& second) {
    std::string source = read_whole(path);
    std::size_t from = source.find(".SH " + first + "\n"), to = source.find(".SH " + second + "\n");
    if (from == std::string::npos || to == std::string::npos || to < from) return {};
    return lines_of(without_man_escapes(source.substr(from, to - from)));
}

// The usage screen's texts make its own pages; the key prompt is its dashes around the words the pages name.
bool is_listed_elsewhere(const std::string& name) {
    return name.compare(0, 6, "usage_") == 0 || name == "key_prompt";
}

}  // namespace

TEST(MessagesDocumented, FixedPartsAreTheTextAroundTheConversions) {
    EXPECT_EQ(fixed_parts("Error '%s', line %d: %ld%% (%c)"),
              (std::vector<std::string>{"Error '", "', line ", ": ", "% (", ")"}));
    EXPECT_TRUE(page_lists({"Reason: more than 49 breaks were found"}, "Reason: more than %d breaks were found"));
    EXPECT_FALSE(page_lists({"Reason: more than 49 breaks"}, "Reason: more than %d breaks were found"));
    EXPECT_FALSE(page_lists({"Reason: %s"}, "Reason: the file is empty"));
    // a piece of a line the program makes up may stand anywhere in one
    EXPECT_FALSE(page_lists({".BR \"no language\" ),"}, "no language"));
    EXPECT_TRUE(page_lists({".BR \"no language\" ),"}, "no language", false));
}

TEST(MessagesDocumented, EveryMessageIsInTheManualPageOfItsLanguage) {
    const std::string folder = PROJECT_SOURCE_FOLDER;
    const std::vector<Message> messages = messages_of(read_whole(folder + "/cli/messages.cpp"));
    ASSERT_GT(messages.size(), 50u) << "cli/messages.cpp was not read";
    const std::vector<std::string> english_page =
        listing_lines(folder + "/man/vaxlim.1.in", "MESSAGES", "EXIT STATUS");
    const std::vector<std::string> russian_page =
        listing_lines(folder + "/man/ru/vaxlim.1.in", "СООБЩЕНИЯ", "КОД ВОЗВРАТА");
    ASSERT_FALSE(english_page.empty()) << "no MESSAGES to EXIT STATUS in man/vaxlim.1.in";
    ASSERT_FALSE(russian_page.empty()) << "no СООБЩЕНИЯ to КОД ВОЗВРАТА in man/ru/vaxlim.1.in";
    for (const Message& message : messages) {
        if (is_listed_elsewhere(message.name)) continue;
        ASSERT_FALSE(message.english.empty() || message.russian.empty()) << message.name << " was not read whole";
        expect_listed(english_page, message.english, message.name);
        expect_listed(russian_page, message.russian, message.name);
    }
}
