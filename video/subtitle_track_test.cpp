#include "video/subtitle_track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace

TEST(SubtitleTrack, GivesTheFirstTextTracksCueTimes) {
    struct Case {
        const char* name;
        const std::vector<EventTimes>& cues;
    };
    const Case cases[] = {
        {"subrip-track.mkv", basic_cues},
        {"ass-track.mkv", basic_cues},  // the packets' times: an ASS line in Matroska holds none
        {"webvtt-track.webm", basic_cues},
        {"bitmap-then-subrip.mkv", basic_cues},  // the picture track before it is passed over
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
    SubtitleTrack track = read_subtitle_track((video + "subrip-track.mkv").c_str(), 0);
    EXPECT_EQ(track.read.status, MediaStatus::timed_out);
    EXPECT_TRUE(track.cues.empty());
}
