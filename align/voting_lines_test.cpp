/*
 * Checks which subtitle texts count as notes, then which events of whole files get a vote. The
 * file tests write their input inline and name each event by the 1-based number of the line that
 * holds its times, so adding or removing a line in such a string shifts the numbers below it.
 * Results are compared as whole vectors, one vote per event in the order given.
 */
#include "align/voting_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(VotingLines, SoundNotesAndSongsDoNotVote) {
    struct Case {
        const char* text;
        bool note;
    };
    // A text is a note only if all its lines are, once markup and a leading dash are gone. "[John]
    // Where were you?" opens with a bracket but ends in a question mark, so it speaks.
    const Case cases[] = {
        {"[music]", true},
        {"(door slams)\n[thunder]", true},
        {"\xe2\x99\xaa Never gonna give you up \xe2\x99\xaa", true},  // ♪ a song ♪
        {"- [gasps]\n- (screams)", true},
        {"<i>[radio static]</i>", true},
        {"{\\an8}\xe2\x99\xab", true},
        {"", true},
        {"Where were you?", false},
        {"[John] Where were you?", false},  // a speaker's name before words
        {"(whispers) Come here.", false},
        {"- [sighs]\n- I know.", false},    // one line speaks
        {"I said (quietly)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_sound_note(c.text), c.note) << c.text;
}

TEST(VotingLines, EachFormatsEventsAreFoundByTheirTimingLine) {
    const std::string subrip =
        "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n\r\n"
        "2\r\n00:00:03,000 --> 00:00:04,000\r\n[music]\r\n\r\n"
        "3\r\n00:00:05,000 --> 00:00:06,000\r\n\xe2\x99\xaa la la\r\n\xe2\x99\xaa la\r\n\r\n"
        "4\r\n00:00:07,000 --> 00:00:08,000\r\nBye.\r\n";
    // A cue takes an index line, a timing line, its text and an empty line, so the timing lines
    // are 2, 6 and 10; the third cue has two text lines, which puts the fourth at 15.
    std::vector<ListedEvent> cues = {{2, {}}, {6, {}}, {10, {}}, {15, {}}};
    EXPECT_EQ(voting_events(subrip, SubtitleFormat::subrip, cues), (std::vector<bool>{true, false, false, true}));

    const std::string script =
        "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, Fontname, Fontsize\n"
        "Style: Default,Arial,20\nStyle: Signs,Arial,20\nStyle: OP Romaji,Arial,20\n\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello, and welcome.\n"        // 12
        "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello.\n"                      // 13
        "Dialogue: 0,0:00:03.00,0:00:04.00,Signs,,0,0,0,,MARKET\n"                       // 14
        "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,{\\pos(10,20)}EXIT\n"          // 15
        "Dialogue: 0,0:00:07.00,0:00:08.00,OP Romaji,,0,0,0,,{\\k20}ka{\\k30}ze\n"        // 16
        "Dialogue: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,{\\kf40}la\n"                  // 17
        "Dialogue: 0,0:00:11.00,0:00:12.00,Default,,0,0,0,,{\\i1}Where,{\\i0} now?\n"    // 18
        "Dialogue: 0,0:00:13.00,0:00:14.00,Design,,0,0,0,,{\\blur2\\move(1,2,3,4)}SALE\n";  // 19
    std::vector<ListedEvent> events;
    for (long line = 12; line <= 19; ++line) events.push_back({line, {}});
    EXPECT_EQ(voting_events(script, SubtitleFormat::script, events),
              (std::vector<bool>{true, false, false, false, false, false, true, false}));
}

TEST(VotingLines, AScriptWhoseFieldsComeInAnotherOrderIsReadByItsFormatLine) {
    const std::string script = "[Events]\nFormat: Start, End, Style, Text\n"
                               "Dialogue: 0:00:01.00,0:00:02.00,Signs,Words here\n"
                               "Dialogue: 0:00:03.00,0:00:04.00,Default,More words, and more\n";
    EXPECT_EQ(voting_events(script, SubtitleFormat::script, {{3, {}}, {4, {}}}), (std::vector<bool>{false, true}));
}

TEST(VotingLines, EveryEventOfAUtf16FileVotes) {
    // The length is given because the zero bytes would otherwise end the string early: 2 bytes of
    // byte order mark and 7 characters of 2 bytes make 16.
    const std::string text("\xff\xfe[\0m\0u\0s\0i\0c\0]\0", 16);
    EXPECT_EQ(voting_events(text, SubtitleFormat::subrip, {{1, {}}}), (std::vector<bool>{true}));
}
