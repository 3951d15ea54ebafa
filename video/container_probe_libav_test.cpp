#include "video/container_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

const std::string video = std::string(FIXTURES_FOLDER) + "/video/";

}  // namespace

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
