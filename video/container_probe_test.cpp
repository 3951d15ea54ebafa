#include "video/container_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string video = std::string(FIXTURES_FOLDER) + "/video/";

}  // namespace

TEST(ContainerProbe, TakesTheVideoStreamsStatedLengthElseTheFiles) {
    struct Case {
        const char* name;
        TimeValue milliseconds;
    };
    const Case cases[] = {
        {"50-frames-25fps.mkv", 2000},   // Matroska states the file's length only
        {"ntsc-100-frames.mp4", 3336},   // 100 x 1001/30000 s, truncated; the file says 3337
        {"25-frames-25fps.webm", 1000},
        {"75-frames-25fps.ts", 3000},    // starts at 1.44 s; the start does not count
    };
    for (const Case& c : cases) {
        ContainerProbe probe = probe_container_duration((video + c.name).c_str());
        EXPECT_EQ(probe.status, ContainerStatus::found) << c.name;
        EXPECT_EQ(probe.duration, c.milliseconds) << c.name;
    }
}

TEST(ContainerProbe, FailsWithoutAVideoStream) {
    for (const std::string& name : {video + "audio-only.mp4", std::string(FIXTURES_FOLDER) + "/basic.ass",
                                   video + "no-such-file.mkv", video}) {
        EXPECT_EQ(probe_container_duration(name.c_str()).status, ContainerStatus::failed) << name;
    }
}

TEST(ContainerProbe, ReadsOnlyTheHeadersOfALargeFile) {
    for (const char* name : {"50-frames-25fps.mkv", "75-frames-25fps.ts", "ntsc-100-frames.mp4"}) {
        char path[] = "/tmp/vaxlim-large-XXXXXX";
        int descriptor = mkstemp(path);
        ASSERT_GE(descriptor, 0);
        std::ifstream fixture(video + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
        ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        bool sparse = ftruncate(descriptor, 4LL << 30) == 0;
        close(descriptor);
        if (sparse) {
            ContainerProbe probe = probe_container_duration(path);
            EXPECT_LE(probe.bytes_read, 9u << 20) << name;
        }
        unlink(path);
        if (!sparse) GTEST_SKIP() << "no room for a sparse 4 GB file";
    }
}
