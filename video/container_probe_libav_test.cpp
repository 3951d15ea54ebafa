/*
 * Checks that probing a huge file costs few reads, by comparing the kernel's count of bytes read
 * by this process before and after the probe. Small fixtures are copied to a temporary file and
 * stretched to 4 GiB. Where the stretching or the counting does not work, the test is skipped.
 */
#include "video/container_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

const std::string video = std::string(FIXTURES_FOLDER) + "/video/";

// What this process has read through read() and the like, as the kernel counts it; -1 when unknown.
long long bytes_read_so_far() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return -1;
}

}  // namespace

TEST(ContainerProbe, ReadsOnlyTheHeadersOfALargeFile) {
    for (const char* name : {"50-frames-25fps.mkv", "75-frames-25fps.ts", "ntsc-100-frames.mp4"}) {
        char path[] = "/tmp/vaxlim-large-XXXXXX";
        int descriptor = mkstemp(path);
        ASSERT_GE(descriptor, 0);
        std::ifstream fixture(video + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
        ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // Stretching leaves a hole that reads as zeros and takes hardly any disk space.
        bool sparse = ftruncate(descriptor, 4LL << 30) == 0;
        close(descriptor);
        long long before = bytes_read_so_far();
        if (sparse && before >= 0) {
            probe_container_duration(path, media_time_limit_ms);
            // 9 MiB leaves room above the reader's own 8 MiB limit.
            EXPECT_LE(bytes_read_so_far() - before, 9LL << 20) << name;
        }
        // Removed before the skips, because GTEST_SKIP returns from the test.
        unlink(path);
        if (!sparse) GTEST_SKIP() << "no room for a sparse 4 GB file";
        if (before < 0) GTEST_SKIP() << "the kernel does not count this process's reads";
    }
}
