/*
 * Checks how SSA/ASS scripts are retimed at three depths: single event lines through
 * put_event_line, Format lines through read_event_format, and whole scripts through script_pass.
 * Sources and sinks live in memory, and whole output texts are compared, so a wrong line end or a
 * kept blank line fails a test just as a wrong time does. The two tables of small scripts run with
 * a large and a tiny chunk, because the output must not depend on how the input is cut up. Report
 * counters are checked apart from the text, since a line that could not be timed goes out
 * unchanged. The last two tests push long scripts through, one of them with a background writer
 * behind the pass.
 */
#include "retime/script_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "bytes/background_writer.h"
#include "tests/memory_passes.h"

namespace {

// The shift is in milliseconds: 1000 turns 0:00:01.00 into 0:00:02.00. The default chunk is larger
// than the small scripts here, so a test that wants lines cut across chunks has to pass its own.
PassResult run_pass(const std::string& input, TimeValue shift, std::size_t chunk = 1 << 20) {
    return run_pass_in_memory(script_pass, input, constant_shift_rule(shift), chunk);
}

// Worked out by retimed_line from the bytes, because put_event_line itself tells no more than
// whether both times were read.
enum class EventLineChange {
    untimed,   // its fields are not both times: nothing is handed on
    in_place,  // rewritten where the fields stand: the line's own bytes went out
    rebuilt,   // a new line went out
};

struct RetimedLine {
    std::string text;  // as it went out, or as it was when untimed
    EventLineChange change;
};

// Takes its own copy of the line, because put_event_line may write the new times straight into the
// bytes it is given. What has become of that copy afterwards tells the kinds of change apart.
RetimedLine retimed_line(std::string line, const ShiftRule& rule) {
    const std::string before = line;
    // Stays empty: the line goes to put_event_line directly, without being read through the pass.
    MemorySource nothing;
    MemorySink sink;
    Pass pass;
    open_pass(pass, PassJob{memory_reader(nothing), memory_writer(sink), rule});
    // The line is marked as ending in LF, so the CR LF looked for below must come from
    // put_event_line and not from the input.
    bool timed = put_event_line(pass, Line{&line[0], line.size(), LineEnd::lf}, fixed_event_format);
    // The pass is closed before the sink is looked at, so that nothing handed on is still on its
    // way.
    close_pass(pass);
    // Gives back the line as it is now, not the copy in before: a refused line must not have been
    // written to, and one with just its Start moved would differ from the expected text.
    if (!timed) return RetimedLine{line, EventLineChange::untimed};
    EXPECT_EQ(sink.data.substr(sink.data.size() - 2), "\r\n") << before;
    std::string text = sink.data.substr(0, sink.data.size() - 2);
    // When the edit was made in the line's own bytes, the caller's copy now equals the output.
    // When a new line was built, the copy still holds the old times. This tells them apart only if
    // the edit changes the text, so callers that look at the change need a shift other than zero.
    return RetimedLine{text, line == text ? EventLineChange::in_place : EventLineChange::rebuilt};
}

std::string retimed_line(const std::string& line, TimeValue shift) {
    return retimed_line(line, constant_shift_rule(shift)).text;
}

}  // namespace

// The rows take both ways through put_event_line. Two ten-character fields after the first comma
// are moved by move_fixed_fields; whatever that refuses goes to read_any_fields, which finds the
// fields by counting commas. Neither way looks at the line's kind when the fields are at the usual
// places, which is why lines that begin with a bare "x," are moved too.
TEST(RetimeEventLine, RewritesOnlyRealTimeFields) {
    // A line that must be refused has the same text as input and output, and always a shift other
    // than zero, so that unchanged text can only mean that it was not timed.
    struct Case {
        TimeValue shift;
        const char* input;
        const char* output;
    };
    // Digits after the last separator count hundredths, however many there are: 58.6 is 58.06, and
    // 16.100 is 16 seconds and 100 hundredths, so 17.00. Minutes and seconds above 59 carry over:
    // 0:99:99.99 is 5940 + 99.99 = 6039.99 seconds, written 1:40:39.99. A ':' in place of the '.'
    // passes when both fields are in the ten-character form, but is refused in 00:00:12:90, which
    // is too wide for that form and is read by read_time_field instead.
    const Case cases[] = {
        {2000, "Dialogue: Marked=0,0:00:01.00,0:00:03.50,Default,,0000,0000,0000,,Hello",
         "Dialogue: Marked=0,0:00:03.00,0:00:05.50,Default,,0000,0000,0000,,Hello"},
        {0, "Comment: 0,0.00.01.00,0.00.03.50,Default,,0,0,0,,x", "Comment: 0,0:00:01.00,0:00:03.50,Default,,0,0,0,,x"},
        {0, "Dialogue: 0,0:00:01.00,0:00:03.50,Default,,0,0,0,,x", "Dialogue: 0,0:00:01.00,0:00:03.50,Default,,0,0,0,,x"},
        {-2500, "Dialogue: 0,0:00:05.00,0:00:07.00,", "Dialogue: 0,0:00:02.50,0:00:04.50,"},
        // exactly 21 characters after the comma is enough
        {1000, "x,0:00:01.00,0:00:02.00", "x,0:00:02.00,0:00:03.00"},
        // clamped at both ends of what a time code can show
        {-5000, "Dialogue: 0,0:00:01.00,0:00:07.00,", "Dialogue: 0,0:00:00.00,0:00:02.00,"},
        {3600000, "Dialogue: 0,9:30:00.00,9:59:00.00,", "Dialogue: 0,9:59:59.99,9:59:59.99,"},
        // fields of other widths, written back as h:mm:ss.cc with their own hour digits
        {1000, "Dialogue: 0,0:00:06.83,00:00:08.45,Default,,0,0,0,,x",
         "Dialogue: 0,0:00:07.83,00:00:09.45,Default,,0,0,0,,x"},
        // 0:05:52.100 is 5:53.00; 7.30 later, 6:00.30
        {7300, "Dialogue: 0,0:05:50.20,0:05:52.100,Default,,0,0,0,,x",
         "Dialogue: 0,0:05:57.50,0:06:00.30,Default,,0,0,0,,x"},
        {1000, "Dialogue: 0,0:0:2.14,0:27:58.6,Default", "Dialogue: 0,0:00:03.14,0:27:59.06,Default"},
        {0, "Dialogue: 0,0:07:16.100,0:07:18.5,Default", "Dialogue: 0,0:07:17.00,0:07:18.05,Default"},
        {1000, "Dialogue: Marked=0,0:2:01.53,0:02:03.00,Default", "Dialogue: Marked=0,0:02:02.53,0:02:04.00,Default"},
        {1000, "Dialogue: 0,00:01:39.00,00:01:41.04,Default", "Dialogue: 0,00:01:40.00,00:01:42.04,Default"},
        {1000, "x,0:00:01.00,0:00:02.0", "x,0:00:02.00,0:00:03.00"},  // the End runs to the end of the line
        {-1000, "Dialogue: 0,000:00:01.00,0:00:02.00,", "Dialogue: 0,000:00:00.00,0:00:01.00,"},
        // each field stops at the top of its own hour digits
        {3600000, "Dialogue: 0,9:30:00.00,09:30:00.00,", "Dialogue: 0,9:59:59.99,10:30:00.00,"},
        {3600000, "Dialogue: 0,99:00:00.00,99:30:00.00,", "Dialogue: 0,99:59:59.99,99:59:59.99,"},
        {0, "Dialogue: 0,0:99:99.99,0:99:99.99,", "Dialogue: 0,1:40:39.99,1:40:39.99,"},
        // the ten-character form does not look at its separators: a ':' for the '.' goes back as '.'
        {1000, "Dialogue: 0,0:00:10.00,0:00:12:90,A", "Dialogue: 0,0:00:11.00,0:00:13.90,A"},
        // below zero: moved, and written without the sign from zero on, or kept at zero
        {7300, "Dialogue: 0,-0:00:06.84,-0:00:02.85,A", "Dialogue: 0,0:00:00.46,0:00:04.45,A"},
        {1000, "Dialogue: 0,-0:00:06.84,0:00:08.00,A", "Dialogue: 0,0:00:00.00,0:00:09.00,A"},
        {0, "Dialogue: 0,-00:00:00.50,00:00:01.00,A", "Dialogue: 0,00:00:00.00,00:00:01.00,A"},
        {2000, "Dialogue: 0,-0:0:1.5,0:00:02.00,A", "Dialogue: 0,0:00:00.95,0:00:04.00,A"},
        // left alone: a field that is not all a time
        {1000, "Format: Layer, Start, End, Style, Name, MarginL, MarginR", "Format: Layer, Start, End, Style, Name, MarginL, MarginR"},
        {1000, "Dialogue: Marked=0,0:14:55.00,0:14:57.8?,Default", "Dialogue: Marked=0,0:14:55.00,0:14:57.8?,Default"},
        {1000, "Dialogue: 0,0:02:21.37,0,0:02:32.93,Default", "Dialogue: 0,0:02:21.37,0,0:02:32.93,Default"},
        {1000, "no comma at all 0:00:01.00 0:00:02.00", "no comma at all 0:00:01.00 0:00:02.00"},
        {1000, "Dialogue: 0,,0:00:02.00,A", "Dialogue: 0,,0:00:02.00,A"},
        {1000, "Dialogue: 0,Invalid,0:00:02.00,A", "Dialogue: 0,Invalid,0:00:02.00,A"},
        {1000, "Dialogue: 0,-0:00:06.8x,0:00:08.00,A", "Dialogue: 0,-0:00:06.8x,0:00:08.00,A"},
        {1000, "Dialogue: 0,- 0:00:06.84,0:00:08.00,A", "Dialogue: 0,- 0:00:06.84,0:00:08.00,A"},
        {1000, "Dialogue: 0,0:00:10.00,00:00:12:90,A", "Dialogue: 0,0:00:10.00,00:00:12:90,A"},
        {1000, "Dialogue: 0,0:00:01.00", "Dialogue: 0,0:00:01.00"},
        {1000, "Dialogue: 0,0:00:01.00,", "Dialogue: 0,0:00:01.00,"},
        {1000, "Dialogue: 0,0:00:01.00,0:00:02.00X,A", "Dialogue: 0,0:00:01.00,0:00:02.00X,A"},
        {1000, "Dialogue: 0,0:00:01.00;0:00:02.00,A", "Dialogue: 0,0:00:01.00;0:00:02.00,A"},
        {1000, "Dialogue: 0,0:00:01.00, 0:00:02.00,A", "Dialogue: 0,0:00:01.00, 0:00:02.00,A"},
        {1000, "x,0,00:01.00,0:00:02.00", "x,0,00:01.00,0:00:02.00"},  // a Start of "0"
        {1000, "x,0:00:01,00,0:00:02.00", "x,0:00:01,00,0:00:02.00"},  // a Start of "0:00:01"
        {1000, "x,0:00:01.00,0:00,02.00,y", "x,0:00:01.00,0:00,02.00,y"},  // an End of "0:00"
        {1000, "x,0:00:01.00,0,00:02.00", "x,0:00:01.00,0,00:02.00"},
        {1000, "Dialogue: 0,123456789012345678901234567890:00:00.00,0:00:01.00,A",
         "Dialogue: 0,123456789012345678901234567890:00:00.00,0:00:01.00,A"},
    };
    for (const Case& c : cases) EXPECT_EQ(retimed_line(c.input, c.shift), c.output) << c.input;
}

TEST(RetimeEventLine, RewritesTenCharacterFieldsWhereTheyStand) {
    struct Case {
        const char* input;
        EventLineChange change;
    };
    // A field is written back as its own hour digits plus nine characters, ":mm:ss.cc".
    // 00:00:02.00 needs 2 + 9 = 11, the length it has, so the line's bytes can be reused.
    // 00:00:02.0 has ten characters but two hour digits, so it grows to 11 and the text after it
    // has to move; 0:0:1.0 grows from 7 to 10.
    const Case cases[] = {
        {"Dialogue: 0,0:00:01.00,0:00:02.00,A", EventLineChange::in_place},
        {"Dialogue: 0,0.00.01.00,0.00.02.00", EventLineChange::in_place},
        // a field of another width keeps its place while it keeps its length
        {"Dialogue: 0,0:00:01.00,00:00:02.00,A", EventLineChange::in_place},
        {"Dialogue: 0,0:00:01.00,00:00:02.0,A", EventLineChange::rebuilt},
        {"Dialogue: 0,0:0:1.0,0:00:02.00", EventLineChange::rebuilt},
        {"Dialogue: 0,0:00:01.00,0:00:02.00X,A", EventLineChange::untimed},
    };
    // The shift is a whole second rather than zero because retimed_line tells a rebuilt line by
    // its text differing from the caller's copy.
    for (const Case& c : cases) EXPECT_EQ(retimed_line(c.input, constant_shift_rule(1000)).change, c.change) << c.input;
}

// The rule gives the Start at 0:00:59.00 one second, and the End at 0:01:10.00 must move by that
// same second, not by a shift looked up for its own time. Otherwise the event's duration of 11
// seconds could change. Both ways through put_event_line make their own call to move_event, so
// both are tried.
TEST(RetimeEventLine, ShiftsBothTimesByTheShiftOfTheStart) {
    RetimedLine fixed = retimed_line("Dialogue: 0,0:00:59.00,0:01:10.00,Default", shift_by_start_rule());
    EXPECT_EQ(fixed.change, EventLineChange::in_place);
    EXPECT_EQ(fixed.text, "Dialogue: 0,0:01:00.00,0:01:11.00,Default");
    // One-digit minutes keep this line out of the ten-character form and send it through
    // put_any_fields.
    RetimedLine rebuilt = retimed_line("Dialogue: 0,0:0:59.00,0:1:10.00,Default", shift_by_start_rule());
    EXPECT_EQ(rebuilt.change, EventLineChange::rebuilt);
    EXPECT_EQ(rebuilt.text, "Dialogue: 0,0:01:00.00,0:01:11.00,Default");
}

// The pass has three phases. Header lines are copied until an events section line; the one line
// after that is never dropped, even when blank; from then on blank lines go and times move. A
// section line leads back to the header phase from either of the other two, which is why times
// under [Fonts] stay as they are and a second [Events] starts afresh.
TEST(RewriteScript, FollowsTheSectionsOfTheScript) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // In the row with mixed line ends, "A\r\n\nDialogue" holds one CR LF and then a blank line
    // ended by LF, and that blank line is dropped. "[Events]x" never leaves the header phase, so
    // its Dialogue line is copied with its old times.
    const Case cases[] = {
        {"no events section: copied, every line ended",
         "[Script Info]\n\nTitle: a,b\nx,0:00:01.00,0:00:02.00", "[Script Info]\r\n\r\nTitle: a,b\r\nx,0:00:01.00,0:00:02.00\r\n"},
        {"header copied, blank event lines dropped, events moved",
         "[Script Info]\n\n[Events]\nFormat: Layer, Start, End\n\nDialogue: 0,0:00:01.00,0:00:02.00,A\n\n",
         "[Script Info]\r\n\r\n[Events]\r\nFormat: Layer, Start, End\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\r\n"},
        {"any case of the section name",
         "[EVENTS]\nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,A",
         "[EVENTS]\r\nFormat: x\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\r\n"},
        {"blanks around the section name: the events all the same",
         "[Events] \nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,A\n \t[Fonts]\nData: 1,0:00:01.00,0:00:02.00\n\n"
         "\t[events]\nDialogue: 0,0:00:03.00,0:00:04.00,B\n",
         "[Events] \r\nFormat: x\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\r\n \t[Fonts]\r\nData: 1,0:00:01.00,0:00:02.00\r\n\r\n"
         "\t[events]\r\nDialogue: 0,0:00:04.00,0:00:05.00,B\r\n"},
        {"a section name with more than blanks around it is another section",
         "[Events]x\nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,A\n",
         "[Events]x\r\nFormat: x\r\nDialogue: 0,0:00:01.00,0:00:02.00,A\r\n"},
        {"fields of any width among the ten-character ones",
         "[Events]\nFormat: x\nDialogue: 0,0:00:01.00,00:00:02.00,A\nDialogue: 0,0:00:03.00,0:00:04.00,B\n"
         "Dialogue: 0,0:0:5.1,0:00:06.100,C\n",
         "[Events]\r\nFormat: x\r\nDialogue: 0,0:00:02.00,00:00:03.00,A\r\nDialogue: 0,0:00:04.00,0:00:05.00,B\r\n"
         "Dialogue: 0,0:00:06.01,0:00:08.00,C\r\n"},
        {"the line after the section line is copied, even blank",
         "[Events]\n\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR\nDialogue: 0,0:00:01.00,0:00:02.00,A\n",
         "[Events]\r\n\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\r\n"},
        {"a first event right after the section line is moved too",
         "[Events]\nDialogue: Marked=0,0:00:01.00,0:00:02.00,A\nDialogue: Marked=0,0:00:03.00,0:00:04.00,A\n",
         "[Events]\r\nDialogue: Marked=0,0:00:02.00,0:00:03.00,A\r\nDialogue: Marked=0,0:00:04.00,0:00:05.00,A\r\n"},
        {"comment lines kept, with or without commas",
         "[Events]\nFormat: x\n; a note, with a comma\n;no comma\nDialogue: 0,0:00:01.00,0:00:02.00,A\n",
         "[Events]\r\nFormat: x\r\n; a note, with a comma\r\n;no comma\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\r\n"},
        {"sections after the events are copied whole, blank lines too",
         "[Events]\nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,A\n[Fonts]\nfontname: a.ttf\n0:00:01.00,0:00:02.00,x\n\n"
         "[Aegisub Extradata]\nData: 1,a-mo,e0:00:01.00,0:00:02.00\n",
         "[Events]\r\nFormat: x\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\r\n[Fonts]\r\nfontname: a.ttf\r\n0:00:01.00,0:00:02.00,x\r\n\r\n"
         "[Aegisub Extradata]\r\nData: 1,a-mo,e0:00:01.00,0:00:02.00\r\n"},
        {"a second events section opens like the first",
         "[Events]\nFormat: x\n[V4+ Styles]\nStyle: a,0:00:01.00,0:00:02.00\n[Events]\nFormat: y\n\nDialogue: 0,0:00:01.00,0:00:02.00,A\n",
         "[Events]\r\nFormat: x\r\n[V4+ Styles]\r\nStyle: a,0:00:01.00,0:00:02.00\r\n[Events]\r\nFormat: y\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\r\n"},
        {"bare CR and mixed line ends",
         "[Events]\rFormat: x\rDialogue: 0,0:00:01.00,0:00:02.00,A\r\n\nDialogue: 0,0:00:03.00,0:00:04.00,B",
         "[Events]\r\nFormat: x\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\r\nDialogue: 0,0:00:04.00,0:00:05.00,B\r\n"},
    };
    for (const Case& c : cases) {
        // With three bytes to a chunk, section names, time fields and CR LF pairs are cut in the
        // middle, and the output must still be the same.
        for (std::size_t chunk : {std::size_t(1) << 20, std::size_t(3)}) {
            EXPECT_EQ(run_pass(c.input, 1000, chunk).output, c.output) << c.name << ", chunk " << chunk;
        }
    }
}

// The Format line's names give field numbers from 0, and event lines are then read at those
// numbers. Field 0 is looked for after the first ':' that comes before a comma, whatever stands in
// front of it, so ";Dialogue:" and "Note:" lines are moved as well. An events section line, or a
// Format line that lacks one of the two names, puts the format back to fields 1 and 2.
TEST(RewriteScript, FindsStartAndEndWhereTheFormatLineNamesThem) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // "Format: Marked, END, Style, start, Text" puts the End at 1 and the Start at 3. In its event
    // line the Start 0:0:1.5 is 1.05 seconds, becomes 0:00:02.05 and grows by three characters,
    // while the End before it keeps its length; the edit has to go by place in the line, not Start
    // first. In the row with two events sections, the second event would be refused if the first
    // section's format were kept, as its field 0 is "0".
    const Case cases[] = {
        {"first, without a Layer, names padded with blanks",
         "[Events]\nFormat:   Start     ,End       ,Style ,Text\nDialogue: 0:00:01.00,0:00:03.00,Bold  ,x, y\n",
         "[Events]\r\nFormat:   Start     ,End       ,Style ,Text\r\nDialogue: 0:00:02.00,0:00:04.00,Bold  ,x, y\r\n"},
        {"End before Start, any width, any case",
         "[Events]\nFormat: Marked, END, Style, start, Text\nDialogue: Marked=0,0:00:03.00,A,0:0:1.5,x\n",
         "[Events]\r\nFormat: Marked, END, Style, start, Text\r\nDialogue: Marked=0,0:00:04.00,A,0:00:02.05,x\r\n"},
        {"the last field",
         "[Events]\nFormat: Style, Start, End\nDialogue: A,0:00:01.00,-0:00:00.50\n",
         "[Events]\r\nFormat: Style, Start, End\r\nDialogue: A,0:00:02.00,0:00:00.50\r\n"},
        {"commented-out events move with the rest",
         "[Events]\nFormat: Start, End, Text\n;Dialogue: 0:00:01.00,0:00:02.00,x\nNote: 0:00:03.00,0:00:04.00,y\n",
         "[Events]\r\nFormat: Start, End, Text\r\n;Dialogue: 0:00:02.00,0:00:03.00,x\r\nNote: 0:00:04.00,0:00:05.00,y\r\n"},
        {"a Format line that names neither: the fixed places",
         "[Events]\nFormat: Layer, Begin, Finish\nDialogue: 0,0:00:01.00,0:00:02.00,x\n; 0,0:00:03.00,0:00:04.00\n",
         "[Events]\r\nFormat: Layer, Begin, Finish\r\nDialogue: 0,0:00:02.00,0:00:03.00,x\r\n; 0,0:00:04.00,0:00:05.00\r\n"},
        {"a Format line that names only the Start: the fixed places",
         "[Events]\nFormat: Start, Stop, Layer\nDialogue: 0,0:00:01.00,0:00:02.00\n",
         "[Events]\r\nFormat: Start, Stop, Layer\r\nDialogue: 0,0:00:02.00,0:00:03.00\r\n"},
        {"each events section its own Format line",
         "[Events]\nFormat: Start, End\nDialogue: 0:00:01.00,0:00:02.00\n[Events]\nDialogue: 0,0:00:03.00,0:00:04.00\n",
         "[Events]\r\nFormat: Start, End\r\nDialogue: 0:00:02.00,0:00:03.00\r\n[Events]\r\nDialogue: 0,0:00:04.00,0:00:05.00\r\n"},
        {"a field named twice: the first counts",
         "[Events]\nFormat: Layer, Start, End, Style, Start, Text\nDialogue: 0,0:00:01.00,0:00:02.00,A,0:00:09.00,x\n",
         "[Events]\r\nFormat: Layer, Start, End, Style, Start, Text\r\n"
         "Dialogue: 0,0:00:02.00,0:00:03.00,A,0:00:09.00,x\r\n"},
        {"a later Format line takes over",
         "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00\nFormat: Start, End\nDialogue: 0:00:03.00,0:00:04.00\n",
         "[Events]\r\nDialogue: 0,0:00:02.00,0:00:03.00\r\nFormat: Start, End\r\nDialogue: 0:00:04.00,0:00:05.00\r\n"},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {std::size_t(1) << 20, std::size_t(3)}) {
            EXPECT_EQ(run_pass(c.input, 1000, chunk).output, c.output) << c.name << ", chunk " << chunk;
        }
    }
}

// Once a Format line has named both fields there is no falling back to the usual places for a line
// that does not fit: it is copied and counted.
TEST(RewriteScript, CountsEventLinesUnreadAtTheFormatLinesPlaces) {
    // Start first: "0" and "0:00:01.00" are no Start and End; the fixed places would have read them
    PassResult pass = run_pass(
        "[Events]\nFormat: Start, End, Layer\nDialogue: 0,0:00:01.00,0:00:02.00\nDialogue: 0:00:01.00\n"
        "Dialogue: 0:00:01.00,0:00:02.00,0\n",
        1000);
    EXPECT_EQ(pass.output,
              "[Events]\r\nFormat: Start, End, Layer\r\nDialogue: 0,0:00:01.00,0:00:02.00\r\nDialogue: 0:00:01.00\r\n"
              "Dialogue: 0:00:02.00,0:00:03.00,0\r\n");
    EXPECT_EQ(pass.report.untimed_lines, 2);
    // Line numbers start at 1 and take in the section and Format lines, so the first Dialogue line
    // is number 3.
    EXPECT_EQ(pass.report.untimed_line_numbers[0], 3);
    EXPECT_EQ(pass.report.untimed_line_numbers[1], 4);
}

TEST(ReadEventFormat, TellsTheStartAndEndFields) {
    struct Case {
        const char* line;
        bool named;
        EventFormat format;
    };
    // The names match in any case and with blanks around them, but as whole names: "Ends" and "St
    // art" name nothing. The "Format:" in front must match exactly, so "format:" is refused. In
    // "End, Start, End, Text" the End is field 0, the first of its two places, and the Start is
    // field 1.
    const Case cases[] = {
        {"Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text", true, {1, 2}},
        {"Format: Start, End, Style, Text", true, {0, 1}},
        {"Format:Text,End,\tstart\t", true, {2, 1}},
        {"Format: Layer, Start, End, Style, Start, Text", true, {1, 2}},  // of two of one name, the first
        {"Format: End, Start, End, Text", true, {1, 0}},
        {"Format: Layer, Start, Ends", false, {}},
        {"Format: Layer, Start", false, {}},
        {"Format: Layer, St art, End", false, {}},
        {"format: Start, End", false, {}},
        {"Dialogue: Start, End", false, {}},
    };
    for (const Case& c : cases) {
        std::string text = c.line;
        // -7 is neither a field number nor the -1 that read_event_format uses for a name not yet
        // found. A refused line must leave the caller's format as it was, so -7 has to be there
        // still.
        EventFormat format{-7, -7};
        ASSERT_EQ(read_event_format(Line{&text[0], text.size(), LineEnd::lf}, format), c.named) << c.line;
        if (!c.named) {
            EXPECT_EQ(format.start, -7) << c.line;
            continue;
        }
        EXPECT_EQ(format.start, c.format.start) << c.line;
        EXPECT_EQ(format.end, c.format.end) << c.line;
    }
}

// The line is more than twice as long as the 4096-byte chunk, so its times at the front and its
// end arrive in different chunks. The text after the times must come out whole.
TEST(RewriteScript, MovesTheTimesOfAVeryLongLine) {
    std::string drawing = "{\\p1}m 0 0 l " + std::string(10000, '1') + "{\\p0}";
    PassResult pass = run_pass("[Events]\nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,A,," + drawing + "\n", 1000, 4096);
    EXPECT_EQ(pass.output, "[Events]\r\nFormat: x\r\nDialogue: 0,0:00:02.00,0:00:03.00,A,," + drawing + "\r\n");
}

TEST(RewriteScript, ReportsWhatItCouldNotRetime) {
    PassResult none = run_pass("[Script Info]\nTitle: x\n", 0);
    EXPECT_TRUE(none.report.no_events_section);
    EXPECT_EQ(none.report.untimed_lines, 0);

    PassResult some = run_pass(
        "[Events]\nFormat: x\nDialogue: 0,-0:00:06.8,0:02:03.0x,A\nComment: 0,0:00:01.00,Invalid\n"
        "; note, with comma\nDialogue: 0,0:00:01.00,0:00:02.00,A\nDialogue: 0,0:2:01.53,0:02:03.00,A\n"
        "Dialogue: 0,0:00:01.00\nDialogue: 0, 0:00:01.00,0:00:02.00,A\n",
        0);
    EXPECT_FALSE(some.report.no_events_section);
    EXPECT_EQ(some.report.untimed_lines, 4);
    EXPECT_EQ(some.report.untimed_line_numbers[0], 3);
    EXPECT_EQ(some.report.untimed_line_numbers[1], 4);
    EXPECT_EQ(some.report.untimed_line_numbers[2], 8);
    // Lines left untimed do not make the pass a failed one; they are told through the counters
    // alone.
    EXPECT_EQ(some.report.status, PassStatus::finished);
}

TEST(RewriteScript, CountsEventsStoppedAtTheTopOfTheirOwnFields) {
    // Five hours on: the two-digit Start reaches 10:00:00.00, the one-digit End
    // stops at 9:59:59.99, before it: no time left to show the event.
    PassResult pass = run_pass(
        "[Events]\nDialogue: 0,05:00:00.00,5:00:05.00,A\nDialogue: 0,4:00:00.00,04:59:59.99,B\n"
        "Dialogue: 0,4:00:00.00,5:00:00.00,C\n",
        5 * 3600000);
    // Event B ends exactly at 04:59:59.99 + 5 h = 09:59:59.99, which its two hour digits hold with
    // room to spare, so it is not clamped. Event C would end at 10:00:00.00 and is stopped a
    // hundredth short of that, but it still lasts almost an hour. So A and C count as clamped, and
    // A alone as emptied.
    EXPECT_EQ(pass.output,
              "[Events]\r\nDialogue: 0,10:00:00.00,9:59:59.99,A\r\nDialogue: 0,9:00:00.00,09:59:59.99,B\r\n"
              "Dialogue: 0,9:00:00.00,9:59:59.99,C\r\n");
    EXPECT_EQ(pass.report.clamped_events, 2);
    EXPECT_EQ(pass.report.emptied_events, 1);
}

TEST(RewriteScript, StopsAtAReadOrWriteError) {
    MemorySource source;
    source.data = "[Events]\nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,A\n";
    // The error comes after the last byte, when the whole script has already been read. The pass
    // must still report it and not take it for a normal end.
    source.fail_at_end = true;
    MemorySink sink;
    EXPECT_EQ(script_pass(PassJob{memory_reader(source), memory_writer(sink), constant_shift_rule(0)}).status,
              PassStatus::read_failed);

    // A second source with the same text but no read error, so that the status can come from the
    // writing side alone.
    MemorySource again;
    again.data = source.data;
    MemorySink full;
    // Ten bytes hold just "[Events]" and its CR LF, so the output runs out of room while most of
    // the script is still to be written.
    full.room = 10;
    EXPECT_EQ(script_pass(PassJob{memory_reader(again), memory_writer(full), constant_shift_rule(0)}).status,
              PassStatus::write_failed);
}

TEST(RewriteScript, LendsLinesToABackgroundWriterAndGetsThemBackWhole) {
    // Some megabytes, so that the reader goes round its buffers many times while
    // CR LF lines are lent; LF and blank lines in between go through copies.
    std::string input = "[Events]\r\nFormat: Layer, Start, End, Style, Text\r\n";
    std::string expected = input;
    // An LF line every seventh time keeps put_usual_events from handing on more than six events in
    // one run, so lent runs and single lines keep taking turns. The blank lines go into the input
    // alone; they are dropped because the Format line has already used up the place right after
    // the section line.
    for (int i = 0; i < 60000; ++i) {
        std::string text = "Dialogue: 0,0:00:01.00,0:00:02.00,Default,line " + std::to_string(i);
        std::string retimed = "Dialogue: 0,0:00:02.00,0:00:03.00,Default,line " + std::to_string(i);
        // Sixty of the lines carry 70000 extra bytes, so that very long lines turn up among the
        // short ones throughout the script.
        if (i % 1000 == 0) text += std::string(70000, 'k'), retimed += std::string(70000, 'k');
        input += text + (i % 7 == 0 ? "\n" : "\r\n");
        expected += retimed + "\r\n";
        if (i % 11 == 0) input += "\r\n";  // a blank line in the events goes
    }
    for (std::size_t chunk : {std::size_t{1000}, std::size_t{1} << 20}) {
        // Source, sink and writer are new for each chunk size, since a pass reads its source to
        // the end and fills its sink.
        MemorySource source;
        source.data = input;
        source.chunk = chunk;
        MemorySink sink;
        BackgroundWriter background;
        ByteWriter writer = start_background_writer(background, memory_writer(sink), 4096);
        PassReport report = script_pass(PassJob{memory_reader(source), writer, constant_shift_rule(1000)});
        // Must come before the sink is read: the pass can be done while the background writer
        // still has bytes to write. Its answer is checked as well as the report's status, as a
        // late write could fail after the pass has returned.
        EXPECT_TRUE(finish_background_writer(background));
        EXPECT_EQ(report.status, PassStatus::finished);
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts, several megabytes
        // each, when they differ.
        EXPECT_TRUE(sink.data == expected) << "chunk " << chunk << ": " << sink.data.size() << " bytes, "
                                           << expected.size() << " expected";
    }
}

// Many buffers' worth of event lines in every form the events section holds,
// and a second events section whose Format line moves the times: each must come
// out as it does alone, and the untimed lines with their numbers, however far in.
TEST(RewriteScript, ALongScriptOfMixedLinesMovesLineByLine) {
    struct Form {
        const char* input;
        const char* output;  // moved by a second; none: the line goes
        const char* end;     // its line end in the input
    };
    // The first form is the one put_usual_events can hand on in runs; each of the others except
    // the Comment line makes it stop. The form ended by a lone CR stays a line of its own whatever
    // follows, since no line added here begins with LF; even a blank one after it gives CR CR LF,
    // which is two line ends.
    const Form forms[] = {
        {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi", "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,Hi", "\r\n"},
        {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,LF", "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,LF", "\n"},
        {"Comment: 0,0:59:59.50,1:00:00.00,Default,,0,0,0,,note", "Comment: 0,1:00:00.50,1:00:01.00,Default,,0,0,0,,note", "\r\n"},
        {"Dialogue: 12,10:00:00.00,10:00:01.00,Default,,0,0,0,,wide", "Dialogue: 12,10:00:01.00,10:00:02.00,Default,,0,0,0,,wide", "\r\n"},
        {"; a comment, 0:00:01.00", "; a comment, 0:00:01.00", "\r\n"},
        {"", nullptr, "\r\n"},
        {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,lone CR", "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,lone CR", "\r"},
    };
    // As many as the report has room to list, so that each number can be checked. The last lies
    // beyond the second events section, where the count has to include the lines added there.
    const long untimed_at[] = {30000, 60000, 89000};  // events whose times cannot be read
    const char* const header[] = {"[Script Info]", "Title: x", "", "[Events]",
                                  "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"};
    // The seed is set so that a failing mix of lines can be made again.
    GeneratedFile file;
    file.seed = 13;
    auto add = [&file](const char* in, const char* out, const char* end) { add_line(file, in, end, out, "\r\n"); };
    for (const char* line : header) add(line, line, "\r\n");
    for (long event = 1; event <= 90000; ++event) {
        if (event == untimed_at[0] || event == untimed_at[1] || event == untimed_at[2]) {
            // Goes in ahead of the event drawn for the same turn, not in its place. The 'x' among
            // the seconds makes the Start unreadable, so the line is expected back unchanged.
            add_untimed_line(file, "Dialogue: 0,0:00:0x.00,0:00:02.00,Default,,0,0,0,,bad", "\r\n");
        }
        // Seven draws in ten take the first form, and the rest pick among all seven, the first
        // included, so about three lines in four are usual ones. That leaves runs long enough to
        // matter, broken at changing places. The 7 in the second draw has to match the number of
        // forms.
        const Form& form = forms[draw(file, 10) < 7 ? 0 : draw(file, 7)];
        add(form.input, form.output, form.end);
        if (event == 70000) {
            add("[Events]", "[Events]", "\r\n");
            // Moves the times to fields 0 and 1, which makes put_usual_events stand aside, so the
            // next 2000 events go through handle_line one at a time.
            add("Format: Start, End, Layer, Text", "Format: Start, End, Layer, Text", "\r\n");
            for (int i = 0; i < 2000; ++i) add("Dialogue: 0:00:01.00,0:00:02.00,0,x", "Dialogue: 0:00:02.00,0:00:03.00,0,x", "\r\n");
            // Puts the times back at fields 1 and 2 for the 20000 events still to come. Without
            // this line their field 0, a layer number, would be read as the Start and they would
            // be refused.
            add("Format: Layer, Start, End, Text", "Format: Layer, Start, End, Text", "\r\n");
        }
    }
    expect_pass_of_file(script_pass, file, constant_shift_rule(1000));
}
