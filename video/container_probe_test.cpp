#include "video/container_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string video = std::string(FIXTURES_FOLDER) + "/video/";
const bool media_foundation = std::string(CONTAINER_READER) == "mediafoundation";

std::string temporary_name(const std::string& base) {
    const char* folder = std::getenv(media_foundation ? "TEMP" : "TMPDIR");
    return std::string(folder != nullptr ? folder : (media_foundation ? "." : "/tmp")) + "/" + base;
}

}  // namespace

TEST(ContainerProbe, TakesTheWholePresentationsLengthOnEveryPlatform) {
    struct Case {
        const char* name;
        TimeValue milliseconds;
    };
    const Case cases[] = {
        {"50-frames-25fps.mkv", 2000},
        // 100 x 1001/30000 s is 3336.67 ms; the movie header says 3337
        {"ntsc-100-frames.mp4", 3337},
        {"25-frames-25fps.webm", 1000},
        {"75-frames-25fps.ts", 3000},  // starts at 1.44 s; the start does not count
        // 5 s of picture; 115 AAC frames of 1024 samples at 16 kHz, 7.36 s of sound
        {"audio-outlasts-video.mp4", 7360},
        // the same, and Matroska keeps the encoder's first frame of priming: 116 x 64 ms
        {"audio-outlasts-video.mkv", 7424},
    };
    for (const Case& c : cases) {
        VideoProbe probe = probe_container_duration((video + c.name).c_str(), media_time_limit_ms);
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
        VideoProbe probe = probe_container_duration(c.name.c_str(), media_time_limit_ms);
        EXPECT_EQ(probe.status, c.status) << c.name;
        EXPECT_EQ(probe.problem.kind, c.problem) << c.name;
    }
}

TEST(ContainerProbe, RefusesAFileNotMeasuredWithinTheLimit) {
    VideoProbe probe = probe_container_duration((video + "50-frames-25fps.mkv").c_str(), 0);
    EXPECT_EQ(probe.status, VideoStatus::timed_out);
}

// A partly downloaded film: some cuts make Wine's Media Foundation wait forever for the rest.
TEST(ContainerProbe, EndsWithinTheLimitOnACutFile) {
    std::ifstream fixture(video + "50-frames-25fps.mkv", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
    const int limit_ms = 2000;
    for (std::size_t size : {600u, 800u, 1000u, 1200u}) {  // of 1439
        std::string name = temporary_name("vaxlim-cut-" + std::to_string(size) + ".mkv");
        {
            std::ofstream cut(name, std::ios::binary);
            cut.write(bytes.data(), static_cast<std::streamsize>(size));
        }
        auto began = std::chrono::steady_clock::now();
        VideoProbe probe = probe_container_duration(name.c_str(), limit_ms);
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        std::remove(name.c_str());
        // Only the headers are needed, and they state the whole film's length.
        if (probe.status == VideoStatus::found) {
            EXPECT_EQ(probe.duration, 2000) << size;
        }
        EXPECT_NE(probe.status, VideoStatus::file_problem) << size;
        // Far beyond the limit, so a slow machine does not fail it; a wait without end would.
        EXPECT_LT(took.count(), limit_ms + 15000) << size;
    }
}
