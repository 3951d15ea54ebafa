#include "video/subtitle_track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video/speech_fixture_sound.h"

namespace {

const std::string video = std::string(FIXTURES_FOLDER) + "/video/";
const bool media_foundation = std::string(CONTAINER_READER) == "mediafoundation";

// The cues of basic.srt, which every fixture with a track was made from.
const std::vector<EventTimes> basic_cues = {{1000, 3500}, {59990, 60500}, {90250, 150000}, {130000, 132345}};
// An MP4 text sample lasts until the next begins: the third cue ends where the fourth starts.
const std::vector<EventTimes> mp4_cues = {{1000, 3500}, {59990, 60500}, {90250, 130000}, {130000, 132345}};

void expect_cues(const std::vector<EventTimes>& got, const std::vector<EventTimes>& expected, const char* name) {
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].start, expected[i].start) << name << " cue " << i;
        EXPECT_EQ(got[i].end, expected[i].end) << name << " cue " << i;
    }
}

const std::string tracks = std::string(FIXTURES_FOLDER) + "/tracks/";

}  // namespace

TEST(SubtitleTrack, GivesATextTracksCueTimes) {
    struct Case {
        const char* name;
        const std::vector<EventTimes>& cues;
    };
    const Case cases[] = {
        {"subrip-track.mkv", basic_cues},
        {"ass-track.mkv", basic_cues},  // the packets' times: an ASS line in Matroska holds none
        {"webvtt-track.webm", basic_cues},
        {"bitmap-then-subrip.mkv", basic_cues},  // the picture track before it shows nothing, and text comes first
        {"mov-text-track.mp4", mp4_cues},        // the samples that fill the gaps hold no text
        {"mov-text-track.mov", mp4_cues},
    };
    for (const Case& c : cases) {
        SubtitleTrack track = read_subtitle_track((video + c.name).c_str());
        // Wine's Media Foundation shows no subtitle streams, and opens no MKV or MP4 file that has one.
        if (media_foundation && (track.read.status == MediaStatus::platform_shows_none ||
                                 track.read.status == MediaStatus::unknown_format)) {
            continue;
        }
        EXPECT_EQ(track.read.status, MediaStatus::found) << c.name;
        expect_cues(track.cues, c.cues, c.name);
    }
}

TEST(SubtitleTrack, SaysWhyAFileGivesNoCues) {
    const MediaStatus none = media_foundation ? MediaStatus::platform_shows_none : MediaStatus::no_subtitle_track;
    struct Case {
        std::string name;
        MediaStatus status;
        FileProblemKind problem;
    };
    const Case cases[] = {
        {video + "50-frames-25fps.mkv", none, FileProblemKind::none},
        {video + "audio-only.mp4", none, FileProblemKind::none},
        {video + "no-such-file.mkv", MediaStatus::file_problem, FileProblemKind::missing},
        {video, MediaStatus::file_problem, FileProblemKind::folder},
    };
    for (const Case& c : cases) {
        SubtitleTrack track = read_subtitle_track(c.name.c_str());
        EXPECT_EQ(track.read.status, c.status) << c.name;
        EXPECT_EQ(track.read.problem.kind, c.problem) << c.name;
        EXPECT_TRUE(track.cues.empty()) << c.name;
    }
}

TEST(SubtitleTrack, RefusesAFileNotOpenedWithinTheLimit) {
    SubtitleTrack track = read_subtitle_track((video + "subrip-track.mkv").c_str(), TrackChoice(), 0);
    EXPECT_EQ(track.read.status, MediaStatus::timed_out);
    EXPECT_TRUE(track.cues.empty());
}

TEST(SubtitleTrack, TakesTheBestTrackOrTheOneAskedForAndNamesIt) {
    if (media_foundation) GTEST_SKIP() << "Wine's Media Foundation shows no subtitle streams";
    // the truth every track of tests/fixtures/tracks was made from
    const std::vector<EventTimes> truth = subrip_times("cues.srt");
    ASSERT_EQ(truth.size(), 30u);
    TrackChoice by_number;
    by_number.pick = TrackPick::number;
    by_number.number = 1;
    TrackChoice german;
    german.pick = TrackPick::language;
    german.language = "ger";
    struct Case {
        const char* name;
        TrackChoice choice;
        int number;
        const char* language;
        const char* title;
        const char* codec;
        bool forced;
        std::size_t events;
        TimeValue first_start;
        long end_tolerance;  // a VobSub stop counts units of 1024/90000 s
    };
    const Case cases[] = {
        // of three text tracks the full one, not the forced signs (every sixth cue, 4 s late)
        {"text-tracks.mkv", TrackChoice(), 2, "eng", "Full", "SubRip", false, 30, truth[0].start, 0},
        {"text-tracks.mkv", by_number, 1, "eng", "Signs", "SubRip", true, 5, truth[0].start + 4000, 0},
        {"text-tracks.mkv", german, 3, "ger", "Deutsch", "SubRip", false, 20, truth[0].start + 2000, 0},
        {"pgs-track.mkv", TrackChoice(), 1, "eng", "Blu-ray", "PGS", false, 30, truth[0].start, 0},
        {"vobsub-track.mkv", TrackChoice(), 1, "eng", "", "VobSub", false, 30, truth[0].start, 6},
        {"vobsub.idx", TrackChoice(), 1, "en", "", "VobSub", false, 30, truth[0].start, 6},
        // ffmpeg's DVB encoder, from the VobSub pictures, in MPEG-TS: the film's 0 is its first picture's
        {"dvb-track.ts", TrackChoice(), 1, "eng", "", "DVB", false, 30, truth[0].start, 6},
    };
    for (const Case& c : cases) {
        std::string label = std::string(c.name) + " track " + std::to_string(c.number);
        SubtitleTrack track = read_subtitle_track((tracks + c.name).c_str(), c.choice);
        ASSERT_EQ(track.read.status, MediaStatus::found) << label;
        EXPECT_EQ(track.used.number, c.number) << label;
        EXPECT_EQ(track.used.language, c.language) << label;
        EXPECT_EQ(track.used.title, c.title) << label;
        EXPECT_EQ(track.used.codec, c.codec) << label;
        EXPECT_EQ(track.used.forced, c.forced) << label;
        EXPECT_EQ(track.used.pictures, std::string(c.codec) != "SubRip") << label;
        ASSERT_EQ(track.cues.size(), c.events) << label;
        EXPECT_EQ(track.cues[0].start, c.first_start) << label;
        if (c.events != truth.size()) continue;
        for (std::size_t i = 0; i < truth.size(); ++i) {
            EXPECT_EQ(track.cues[i].start, truth[i].start) << label << " cue " << i;
            EXPECT_LE(std::labs(track.cues[i].end - truth[i].end), c.end_tolerance) << label << " cue " << i;
        }
    }
}

TEST(SubtitleTrack, ListsTheTracksWhenTheOneAskedForIsNotThere) {
    if (media_foundation) GTEST_SKIP() << "Wine's Media Foundation shows no subtitle streams";
    TrackChoice fourth;
    fourth.pick = TrackPick::number;
    fourth.number = 4;
    TrackChoice french;
    french.pick = TrackPick::language;
    french.language = "fre";
    for (const TrackChoice& choice : {fourth, french}) {
        SubtitleTrack track = read_subtitle_track((tracks + "text-tracks.mkv").c_str(), choice);
        EXPECT_EQ(track.read.status, MediaStatus::no_such_track);
        EXPECT_TRUE(track.cues.empty());
        ASSERT_EQ(track.tracks.size(), 3u);
        EXPECT_EQ(track.tracks[0].events, 5);
        EXPECT_EQ(track.tracks[1].events, 30);
        EXPECT_EQ(track.tracks[2].events, 20);
        EXPECT_EQ(track.tracks[2].language, "ger");
    }
    // a film with no subtitle track: nothing to choose from, whatever is asked
    SubtitleTrack none = read_subtitle_track((video + "50-frames-25fps.mkv").c_str(), fourth);
    EXPECT_EQ(none.read.status, MediaStatus::no_subtitle_track);
    EXPECT_TRUE(none.tracks.empty());
}
