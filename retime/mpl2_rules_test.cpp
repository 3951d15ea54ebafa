/*
 * Runs mpl2_pass over small files held in memory, once with large reads and once with reads of
 * three bytes, and expects the same bytes and the same report counts from both.
 */
#include "retime/mpl2_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_passes.h"

TEST(RewriteMpl2, MovesBothTimesAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        ShiftRule rule;
        std::string input;
        std::string output;
        long untimed;
        long first_untimed;
        long clamped;
    };
    const ShiftRule rate = frame_rate_rule({25, 1}, {23976, 1000});
    // Times are tenths, so [10] is 1000 ms; 50 ms more makes 1050, which rounds up to [11]. A
    // number with leading zeros keeps its width, [0100] to [0080], while [100] shrinks to [80]. At
    // the top, 21474830 plus ten tenths stops at 21474836, and the event counts as clamped once
    // though both its times stop.
    const Case cases[] = {
        {"tenths", constant_shift_rule(1500), "[10][25]Hello|World\n[30][45]/Italic\n",
         "[25][40]Hello|World\n[45][60]/Italic\n", 0, 0, 0},
        {"each line its own end, text and blank lines kept", constant_shift_rule(100), "[1][2]a]\r\n\n[3][4]b\rc",
         "[2][3]a]\r\n\n[4][5]b\rc", 0, 0, 0},
        {"a byte order mark before the first", constant_shift_rule(1000), "\xEF\xBB\xBF[10][20]x\n[1]y\n",
         "\xEF\xBB\xBF[20][30]x\n[1]y\n", 1, 2, 0},
        {"a shift between tenths, halves up", constant_shift_rule(50), "[10][20]x\n", "[11][21]x\n", 0, 0, 0},
        {"fewer digits, leading zeros kept", constant_shift_rule(-2000), "[100][200]a\n[005][0100]b\n",
         "[80][180]a\n[000][0080]b\n", 0, 0, 1},
        {"more digits", constant_shift_rule(1000), "[95][99]a\n", "[105][109]a\n", 0, 0, 0},
        {"a frame rate, each time rounded to a tenth", rate, "[25][600]x\n", "[26][626]x\n", 0, 0, 0},
        {"the top", constant_shift_rule(1000), "[21474830][21474836]x\n", "[21474836][21474836]x\n", 0, 0, 1},
        {"lines meant to be timed that are not", constant_shift_rule(1000),
         "[12][x]a\n[7]\n[a][b]c\n[21474837][1]d\n[1234567890123][1]e\n",
         "[12][x]a\n[7]\n[a][b]c\n[21474837][1]d\n[1234567890123][1]e\n", 4, 1, 0},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{3}}) {
            PassResult pass = run_pass_in_memory(mpl2_pass, c.input, c.rule, chunk);
            EXPECT_EQ(pass.output, c.output) << c.name << ", reads of " << chunk;
            EXPECT_EQ(pass.report.untimed_lines, c.untimed) << c.name;
            // The list of line numbers is looked into only when a case expects an entry; a
            // first_untimed of 0 stands for none.
            if (c.untimed > 0) {
                EXPECT_EQ(pass.report.untimed_line_numbers[0], c.first_untimed) << c.name;
            }
            EXPECT_EQ(pass.report.clamped_events, c.clamped) << c.name;
        }
    }
}
