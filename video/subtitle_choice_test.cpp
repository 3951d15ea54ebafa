/*
 * Checks choose_track and take_track on small track lists built by hand. Helpers make the tracks
 * and the three kinds of choice, and two tables of cases run through the functions, with a phrase
 * for each case that is printed when its check fails. The first table expects an index, the second
 * a status together with the index written to chosen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "video/subtitle_track.h"

namespace {

// readable defaults to true, so a case mentions it just when the track's times cannot be read.
// title and codec stay empty, since the choice does not look at them.
TrackInfo track(int number, const char* language, bool pictures, bool forced, int events, bool readable = true) {
    TrackInfo info;
    info.number = number;
    info.language = language;
    info.pictures = pictures;
    info.forced = forced;
    info.events = events;
    info.readable = readable;
    return info;
}

// A default TrackChoice must itself pick the best, so these cases hold that default in place too.
TrackChoice best() {
    return TrackChoice();
}

TrackChoice number(int n) {
    TrackChoice choice;
    choice.pick = TrackPick::number;
    choice.number = n;
    return choice;
}

TrackChoice language(const char* code) {
    TrackChoice choice;
    choice.pick = TrackPick::language;
    choice.language = code;
    return choice;
}

}  // namespace

// index counts from 0 and track numbers from 1, so asking for number 1 expects index 0; -1 means
// that no track qualifies.
TEST(TrackChoice, TakesTheBestOrTheOneAskedFor) {
    const std::vector<TrackInfo> signs_full_german = {track(1, "eng", false, true, 5), track(2, "eng", false, false, 30),
                                                      track(3, "ger", false, false, 20)};
    // Being forced weighs more than being pictures: 400 unforced pictures win over 12 forced text
    // cues.
    const std::vector<TrackInfo> pictures_and_forced_text = {track(1, "eng", true, false, 400),
                                                             track(2, "eng", false, true, 12)};
    // Being text weighs more than the count: 850 text cues win over 900 pictures.
    const std::vector<TrackInfo> text_and_more_pictures = {track(1, "rus", true, false, 900),
                                                           track(2, "rus", false, false, 850)};
    // The first track is unreadable, so the best passes over it, while asking for number 1 still
    // returns it.
    const std::vector<TrackInfo> unread_first = {track(1, "eng", true, false, 0, false), track(2, "", true, false, 3)};
    // Indexes 1 and 2 tie at 7 cues, and 1 must stay: an equal track does not replace the one
    // held.
    const std::vector<TrackInfo> empty_then_equal = {track(1, "eng", false, false, 0), track(2, "eng", false, false, 7),
                                                     track(3, "eng", false, false, 7)};
    // A two-letter code, a tag with a region and a code absent from the table reach the different
    // ways same_language can match.
    const std::vector<TrackInfo> vobsub_and_tag = {track(1, "en", true, false, 30), track(2, "pt-BR", false, false, 30),
                                                   track(3, "xyz", false, false, 30)};
    struct Case {
        const char* what;
        const std::vector<TrackInfo>& tracks;
        TrackChoice choice;
        int index;
    };
    const Case cases[] = {
        {"the full track, not the forced one with fewer lines", signs_full_german, best(), 1},
        {"by its number", signs_full_german, number(1), 0},
        {"by its language", signs_full_german, language("ger"), 2},
        {"the language in capitals", signs_full_german, language("GER"), 2},
        {"of two of a language the better", signs_full_german, language("eng"), 1},
        {"a number past the last", signs_full_german, number(4), -1},
        {"a language it lacks", signs_full_german, language("fre"), -1},
        {"whole pictures before forced text", pictures_and_forced_text, best(), 0},
        {"text before pictures of more lines", text_and_more_pictures, best(), 1},
        {"never a track that is not read", unread_first, best(), 1},
        {"a track not read, when asked for by number", unread_first, number(1), 0},
        {"a track with lines before an empty one, the first of equals", empty_then_equal, best(), 1},
        {"no tracks", {}, best(), -1},
        // the codes of one language stand for each other, and a language tag for its language
        {"two letters for three", signs_full_german, language("de"), 2},
        {"the terminology code for the bibliographic one", signs_full_german, language("deu"), 2},
        {"three letters for two", vobsub_and_tag, language("eng"), 0},
        {"a language tag", vobsub_and_tag, language("pt"), 1},
        {"another language of the table", vobsub_and_tag, language("es"), -1},
        {"a code the table lacks, as it is", vobsub_and_tag, language("xyz"), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(choose_track(c.tracks, c.choice), c.index) << c.what;
}

TEST(TrackChoice, SaysWhyNoTrackIsTaken) {
    // The status for having no track is the caller's to give; the cases that expect none check
    // that take_track hands it back.
    const MediaStatus none = MediaStatus::no_subtitle_track;
    struct Case {
        const char* what;
        std::vector<TrackInfo> tracks;
        TrackChoice choice;
        MediaStatus status;
        int chosen;
    };
    const Case cases[] = {
        {"a film without tracks", {}, best(), none, -1},
        {"a film without tracks, a number asked for", {}, number(1), none, -1},
        {"every track empty: the speech may serve", {track(1, "eng", false, false, 0)}, best(), none, -1},
        {"an empty track asked for by its number", {track(1, "eng", false, false, 0)}, number(1), MediaStatus::found, 0},
        {"a number the film has not", {track(1, "eng", false, false, 4)}, number(2), MediaStatus::no_such_track, -1},
        {"a track whose times cannot be read, asked for",
         {track(1, "eng", false, false, 4), track(2, "fre", true, false, 0, false)}, number(2),
         MediaStatus::track_not_read, 1},
        {"the best of two", {track(1, "eng", false, true, 3), track(2, "eng", false, false, 30)}, best(),
         MediaStatus::found, 1},
    };
    for (const Case& c : cases) {
        // No case expects 7, so a take_track that left chosen unwritten would fail here, also
        // where no track is taken.
        int chosen = 7;
        EXPECT_EQ(take_track(c.tracks, c.choice, none, chosen), c.status) << c.what;
        EXPECT_EQ(chosen, c.chosen) << c.what;
    }
}
