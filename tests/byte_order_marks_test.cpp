// A byte order mark before the first line: the line is read as it would be without one.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace {

// The marks marked() can write; the test pairs each with a label, because an enum class has no
// printable form of its own for a failure message.
enum class Mark { utf8, utf16_little_endian, utf16_big_endian };

// ASCII text with the mark, in the mark's encoding.
std::string marked(Mark mark, const std::string& text) {
    // UTF-8 leaves ASCII bytes as they are, so the three bytes of the mark are the whole
    // difference.
    if (mark == Mark::utf8) return "\xEF\xBB\xBF" + text;
    bool big_end_first = mark == Mark::utf16_big_endian;
    std::string bytes = big_end_first ? "\xFE\xFF" : "\xFF\xFE";
    // Widening by a zero byte is right for ASCII alone: 'A' (0x41) becomes 00 41 with the big end
    // first and 41 00 otherwise. The braces build a two-character string that keeps its zero;
    // passed as a C string, it would end there.
    for (char c : text) bytes += big_end_first ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

}  // namespace

TEST(ByteOrderMarks, TheFirstLineOfEveryFormatRightAfterAMarkIsMoved) {
    struct Case {
        const char* name;
        std::string input;
        // A second is counted in the format's own unit: 10 for MPL2's tenths (65 to 75), 25 for
        // MicroDVD with a rate line of 25 (150 to 175), and 23.976 rounded to whole frames without
        // one (150 to 174).
        std::string moved;  // by a second
    };
    const Case cases[] = {
        {"SubRip without cue numbers", "00:00:06,500 --> 00:00:09,000\nA\n\n00:00:10,000 --> 00:00:11,000\nB\n",
         "00:00:07,500 --> 00:00:10,000\nA\n\n00:00:11,000 --> 00:00:12,000\nB\n"},
        {"SubRip, CR LF, a timing line the players read", "00:00:06,500 --> 00:00:09,000 X1:10\r\nA\r\n",
         "00:00:07,500 --> 00:00:10,000 X1:10\r\nA\r\n"},
        {"SubRip with cue numbers", "1\n00:00:06,500 --> 00:00:09,000\nA\n", "1\n00:00:07,500 --> 00:00:10,000\nA\n"},
        {"WebVTT", "WEBVTT\n\n00:06.500 --> 00:09.000\nA\n", "WEBVTT\n\n00:07.500 --> 00:10.000\nA\n"},
        {"MicroDVD, its rate line first", "{1}{1}25\n{150}{225}A\n", "{1}{1}25\n{175}{250}A\n"},
        {"MicroDVD", "{150}{225}A\r\n{300}{350}B\r\n", "{174}{249}A\r\n{324}{374}B\r\n"},  // at 23.976
        {"MPL2", "[65][90]A\n[100][120]B\n", "[75][100]A\n[110][130]B\n"},
        {"a script whose first line is its events' section",
         "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
         "Dialogue: 0,0:00:06.50,0:00:09.00,Default,,0,0,0,,A\r\n",
         "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
         "Dialogue: 0,0:00:07.50,0:00:10.00,Default,,0,0,0,,A\r\n"},
        {"a script", "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\nDialogue: 0,0:00:06.50,0:00:09.00,,A\r\n",
         "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\nDialogue: 0,0:00:07.50,0:00:10.00,,A\r\n"},
    };
    const struct {
        const char* name;
        Mark mark;
    } marks[] = {{"UTF-8", Mark::utf8}, {"UTF-16LE", Mark::utf16_little_endian}, {"UTF-16BE", Mark::utf16_big_endian}};
    for (const auto& mark : marks) {
        for (const Case& c : cases) {
            Folder folder;
            // The name has no extension, so it gives no hint of the format.
            write_file(folder / "in", marked(mark.mark, c.input));
            Outcome outcome = run_vaxlim({folder / "in", folder / "out", "-t+1"});
            // The expected text goes through marked() as well, so the output must keep the mark,
            // the encoding and the line ends of its input.
            EXPECT_EQ(read_file(folder / "out"), marked(mark.mark, c.moved)) << mark.name << ", " << c.name;
            EXPECT_EQ(outcome.status, exit_finished) << mark.name << ", " << c.name;
        }
    }
}
