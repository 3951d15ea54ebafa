/*
 * Runs read_reference_choice over a table of -a values and compares the flags, the track and the
 * name, so that both accepted choices and prefixes that belong to the file name are held to an
 * exact result.
 */
#include "cli/reference_choice.h"

#include <gtest/gtest.h>

TEST(ReferenceChoice, ReadsATrackOrTheSpeechBeforeTheName) {
    struct Case {
        const char* value;
        bool chosen;
        bool speech;
        TrackPick pick;
        int number;
        const char* language;
        const char* name;
    };
    // A row spells out the defaults too: best, 0 and an empty language must survive wherever the
    // value does not set them. So 12345 has to leave the number at 0, and speech has to leave the
    // track alone.
    const Case cases[] = {
        {"film.mkv", false, false, TrackPick::best, 0, "", "film.mkv"},
        {"2:film.mkv", true, false, TrackPick::number, 2, "", "film.mkv"},
        {"12:dir/film.mkv", true, false, TrackPick::number, 12, "", "dir/film.mkv"},
        {"eng:film.mkv", true, false, TrackPick::language, 0, "eng", "film.mkv"},
        {"ru:film.mkv", true, false, TrackPick::language, 0, "ru", "film.mkv"},
        {"speech:film.mkv", true, true, TrackPick::best, 0, "", "film.mkv"},
        {"speech:2:film.mkv", true, true, TrackPick::best, 0, "", "2:film.mkv"},  // the first colon ends the choice
        {"2:", true, false, TrackPick::number, 2, "", ""},
        // a drive letter, a folder, a longer word, a word of digits and letters: all part of the name
        {"C:\\films\\film.mkv", false, false, TrackPick::best, 0, "", "C:\\films\\film.mkv"},
        {"./2:film.mkv", false, false, TrackPick::best, 0, "", "./2:film.mkv"},
        {"film:cut.mkv", false, false, TrackPick::best, 0, "", "film:cut.mkv"},
        {"en2:film.mkv", false, false, TrackPick::best, 0, "", "en2:film.mkv"},
        {"12345:film.mkv", false, false, TrackPick::best, 0, "", "12345:film.mkv"},
        {":film.mkv", false, false, TrackPick::best, 0, "", ":film.mkv"},
    };
    for (const Case& c : cases) {
        ReferenceChoice choice = read_reference_choice(c.value);
        // EXPECT rather than ASSERT lets the later fields and rows be checked after a mismatch,
        // and the printed value tells which row failed.
        EXPECT_EQ(choice.chosen, c.chosen) << c.value;
        EXPECT_EQ(choice.speech, c.speech) << c.value;
        EXPECT_EQ(choice.track.pick, c.pick) << c.value;
        EXPECT_EQ(choice.track.number, c.number) << c.value;
        EXPECT_EQ(choice.track.language, c.language) << c.value;
        EXPECT_EQ(choice.name, c.name) << c.value;
    }
}
