// Every option the program takes is named in each text a user may read.
#include <gtest/gtest.h>

#include <string>

#include "cli/documents_test.h"
#include "cli/options.h"
#include "cli/usage.h"

namespace {

// The dash counts as part of a word, so the second dash of "--t" does not start the option -t.
bool is_word_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// "-t" where a word starts: "first-time" does not name -t.
bool names_option(const std::string& text, char letter) {
    const std::string option = std::string("-") + letter;
    // The search goes on past a hit inside a word: in "first-time -t" the first hit is refused and
    // the second one counts.
    for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
        if (at == 0 || !is_word_character(text[at - 1])) return true;
    }
    return false;
}

// The pages are joined, so an option may be named on any of them.
std::string usage_text() {
    std::string text;
    for (int page = 0; page < usage_page_count; ++page) text += usage_page(page);
    return text;
}

struct Document {
    const char* name;
    std::string text;
};

}  // namespace

// Comparing addresses also catches a letter used twice: find_option returns the first row that has
// it, so the later row would fail here.
TEST(OptionTable, EachIsTheOptionParseOptionReads) {
    for (int i = 0; i < option_count; ++i) {
        const OptionEntry& entry = option_table[i];
        const std::string argument = std::string("-") + entry.letter;
        EXPECT_EQ(parse_option(argument.c_str()).kind, entry.kind) << argument;
        EXPECT_EQ(find_option(entry.letter), &entry) << argument;
        // Each kind is compared with those of the earlier rows, so no two letters may ask for the
        // same thing.
        for (int j = 0; j < i; ++j) EXPECT_NE(option_table[j].kind, entry.kind) << argument;
    }
    // Ones the program never took stay unknown, as do the letters in the other case.
    for (const char* argument : {"-x", "-T+0:00:05.00", "-F+a.avi", "-", "--t"}) {
        EXPECT_EQ(parse_option(argument).kind, OptionKind::unknown) << argument;
    }
}

// Its form in the usage line starts with it, and its own lines name it, in both languages.
TEST(OptionTable, EachOptionsWordsNameIt) {
    for (int i = 0; i < option_count; ++i) {
        const OptionEntry& entry = option_table[i];
        const std::string option = std::string("-") + entry.letter;
        for (const char* form : {entry.form->russian, entry.form->english}) {
            // rfind from position 0 can match only at the very start, which makes this a test of
            // how the form begins.
            EXPECT_EQ(std::string(form).rfind(option, 0), 0u) << form;
        }
        for (const char* lines : {entry.usage->russian, entry.usage->english}) {
            EXPECT_TRUE(names_option(lines, entry.letter)) << lines;
        }
        // A page outside this range would never be shown by a loop over the pages, such as the one
        // in usage_text.
        EXPECT_TRUE(entry.usage_page >= 0 && entry.usage_page < usage_page_count) << option;
    }
}

TEST(OptionLetters, NamesOptionFindsAnOptionOnlyWhereAWordStarts) {
    EXPECT_TRUE(names_option("vaxlim in out -t+0:00:05.00", 't'));
    EXPECT_TRUE(names_option(without_man_escapes(".BI \\-t sign h"), 't'));
    EXPECT_TRUE(names_option(without_man_escapes("\\fB\\-f\\fP[\\fB+\\fP]"), 'f'));
    EXPECT_FALSE(names_option("a first-time reader, a one-second step", 't'));
    EXPECT_FALSE(names_option("a one-second step", 's'));
}

// A new row in option_table fails here until its letter stands in all four texts. The README is
// plain text, so it is searched as read, while the manual pages have their escapes taken out
// first.
TEST(OptionTable, EachIsNamedInTheUsageTextTheManualPagesAndTheZipsReadme) {
    const std::string folder = PROJECT_SOURCE_FOLDER;
    const Document documents[] = {
        {"the usage text", usage_text()},
        {"man/vaxlim.1.in", without_man_escapes(read_whole(folder + "/man/vaxlim.1.in"))},
        {"man/ru/vaxlim.1.in", without_man_escapes(read_whole(folder + "/man/ru/vaxlim.1.in"))},
        {"packaging/README.txt", read_whole(folder + "/packaging/README.txt")},
    };
    for (const Document& document : documents) {
        // Stops at once on an empty text, which would otherwise be reported as lacking each option
        // in turn.
        ASSERT_FALSE(document.text.empty()) << document.name << " was not read";
        for (int i = 0; i < option_count; ++i) {
            const char letter = option_table[i].letter;
            EXPECT_TRUE(names_option(document.text, letter)) << document.name << " does not name -" << letter;
        }
    }
}
