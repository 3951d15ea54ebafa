#include "video/container_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string video = std::string(FIXTURES_FOLDER) + "/video/";
// Media Foundation gives the presentation's length where libavformat gives the video stream's.
const bool media_foundation = std::string(CONTAINER_READER) == "mediafoundation";

}  // namespace

TEST(ContainerProbe, TakesTheVideoStreamsStatedLengthElseTheFiles) {
    struct Case {
        const char* name;
        TimeValue milliseconds;
    };
    const Case cases[] = {
        {"50-frames-25fps.mkv", 2000},  // Matroska states the file's length only
        // 100 x 1001/30000 s, truncated; the file says 3337, and that is what Media Foundation gives
        {"ntsc-100-frames.mp4", media_foundation ? 3337 : 3336},
        {"25-frames-25fps.webm", 1000},
        {"75-frames-25fps.ts", 3000},  // starts at 1.44 s; the start does not count
    };
    for (const Case& c : cases) {
        VideoProbe probe = probe_container_duration((video + c.name).c_str()).video;
        // Wine's Media Foundation has no MPEG-TS source.
        if (media_foundation && std::string(c.name) == "75-frames-25fps.ts" && probe.status == VideoStatus::unknown_format) {
            continue;
        }
        EXPECT_EQ(probe.status, VideoStatus::found) << c.name;
        EXPECT_EQ(probe.duration, c.milliseconds) << c.name;
    }
}

TEST(ContainerProbe, SaysWhyAFileGivesNoRunningTime) {
    struct Case {
        std::string name;
        VideoStatus status;
        FileProblemKind problem;
    };
    const Case cases[] = {
        {video + "audio-only.mp4", VideoStatus::no_video_stream, FileProblemKind::none},
        // Media Foundation only knows it has no reader for it
        {std::string(FIXTURES_FOLDER) + "/basic.ass", media_foundation ? VideoStatus::unknown_format : VideoStatus::not_video,
         FileProblemKind::none},
        {video + "no-such-file.mkv", VideoStatus::file_problem, FileProblemKind::missing},
        {video, VideoStatus::file_problem, FileProblemKind::folder},
    };
    for (const Case& c : cases) {
        VideoProbe probe = probe_container_duration(c.name.c_str()).video;
        EXPECT_EQ(probe.status, c.status) << c.name;
        EXPECT_EQ(probe.problem.kind, c.problem) << c.name;
    }
}
