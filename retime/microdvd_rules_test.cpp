/*
 * Runs microdvd_pass over small files held in memory and compares the output byte for byte, along
 * with the report's counts. Each case brings its own rule and input and goes through twice, with
 * large reads and with reads of three bytes, so that the result cannot depend on where a read
 * ends.
 */
#include "retime/microdvd_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_passes.h"

TEST(RewriteMicrodvd, MovesBothFramesAtTheFilesRateAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        ShiftRule rule;
        std::string input;
        std::string output;
        bool rate_assumed;
        long untimed;
        long clamped;
        long emptied;
    };
    // Times grow by 25/23.976, about 1.0427: at 25 frames a second, frame 25 is 1000 ms, becomes
    // about 1043 ms and lands on frame 26; frame 50 lands on 52.
    const ShiftRule rate = frame_rate_rule({25, 1}, {23976, 1000});
    // At 25 frames a second a frame is 40 ms, so a shift of 1000 ms adds 25 frames. At 23.976 it
    // adds 23.976, and frame 23976 goes to 23999.976, written as 24000. Frame 53687092 would be
    // 2147483680 ms, more than a signed 32-bit number holds, so its line stays as it is and counts
    // as untimed.
    const Case cases[] = {
        {"the rate line {1}{1} stays", constant_shift_rule(1000), "{1}{1}25\n{25}{50}Hello|World\n",
         "{1}{1}25\n{50}{75}Hello|World\n", false, 0, 0, 0},
        {"the rate line {0}{0}, line ends kept", constant_shift_rule(1000), "{0}{0}25\r\n{25}{50}a\r\n\r\n{75}{100}b",
         "{0}{0}25\r\n{50}{75}a\r\n\r\n{100}{125}b", false, 0, 0, 0},
        {"a byte order mark before the rate line", constant_shift_rule(1000), "\xEF\xBB\xBF{1}{1}25\n{25}{50}a\n",
         "\xEF\xBB\xBF{1}{1}25\n{50}{75}a\n", false, 0, 0, 0},
        // 24 frames at 24000/1001 are 1001 ms; a second later, 2001 ms, the nearest frame is 48.
        {"no rate line: 23.976", constant_shift_rule(1000), "{24}{48}a\n", "{48}{72}a\n", true, 0, 0, 0},
        {"a rate with a comma", constant_shift_rule(1000), "{1}{1}23,976\n{23976}{47952}x\n",
         "{1}{1}23,976\n{24000}{47976}x\n", false, 0, 0, 0},
        {"tags after the frames", constant_shift_rule(-2000), "{1}{1}25\n{100}{150}{y:i}Italic|Line\n",
         "{1}{1}25\n{50}{100}{y:i}Italic|Line\n", false, 0, 0, 0},
        {"a frame rate scales the frames, the rate line stays", rate, "{1}{1}25\n{25}{50}x\n", "{1}{1}25\n{26}{52}x\n",
         false, 0, 0, 0},
        {"frames not moved keep their numbers", constant_shift_rule(0), "{0123456}{1234567}x\n",
         "{0123456}{1234567}x\n", true, 0, 0, 0},
        {"a rate line only first", constant_shift_rule(1000), "{25}{50}a\n{1}{1}25\n", "{49}{74}a\n{25}{25}25\n", true,
         0, 0, 0},
        {"no rate of zero", constant_shift_rule(1000), "{1}{1}0\n", "{25}{25}0\n", true, 0, 0, 0},
        // At a thousand frames a second a frame would last no more than a millisecond.
        {"no rate from a thousand on", constant_shift_rule(0), "{1}{1}1000\n{5}{7}a\n", "{1}{1}1000\n{5}{7}a\n", true,
         0, 0, 0},
        {"emptied at zero, as the frames show", constant_shift_rule(-2000), "{1}{1}25\n{24}{48}a\n",
         "{1}{1}25\n{0}{0}a\n", false, 0, 1, 1},
        {"lines meant to be timed that are not", constant_shift_rule(1000), "{1}{1}25\n{12}{x}a\n{12}{13\n{y:i}b\n",
         "{1}{1}25\n{12}{x}a\n{12}{13\n{y:i}b\n", false, 2, 0, 0},
        {"a frame past the largest time", constant_shift_rule(1000), "{1}{1}25\n{53687092}{53687092}a\n",
         "{1}{1}25\n{53687092}{53687092}a\n", false, 1, 0, 0},
        // A frame of 10^8 / 10^8 s: twelve digits of them pass 64 bits of milliseconds.
        {"frames far past at a slow rate", constant_shift_rule(1000), "{1}{1}0.00000001\n{999999999999}{1}a\n",
         "{1}{1}0.00000001\n{999999999999}{1}a\n", false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{3}}) {
            PassResult pass = run_pass_in_memory(microdvd_pass, c.input, c.rule, chunk);
            EXPECT_EQ(pass.output, c.output) << c.name << ", reads of " << chunk;
            EXPECT_EQ(pass.report.frame_rate_assumed, c.rate_assumed) << c.name;
            EXPECT_EQ(pass.report.untimed_lines, c.untimed) << c.name;
            // Counted by event, not by time: {24}{48} moved back two seconds has both ends stopped
            // at zero and adds one.
            EXPECT_EQ(pass.report.clamped_events, c.clamped) << c.name;
            // An event that was empty before does not count: {1}{1} moved to {25}{25} leaves this
            // at 0.
            EXPECT_EQ(pass.report.emptied_events, c.emptied) << c.name;
        }
    }
}
