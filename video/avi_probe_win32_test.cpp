#include "video/avi_probe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "video/avi_header.h"
#include "video/video_probe.h"

// The AVIFile services, the RIFF reader on the bytes, and what -f reads must agree on every AVI fixture.
TEST(AviProbeWindows, AgreesWithTheRiffReader) {
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {{"25fps.avi", true}, {"ntsc-100-frames.avi", true}, {"audio-first.avi", true},
                          {"audio-only.avi", false}};
    for (const Case& c : cases) {
        std::string path = std::string(FIXTURES_FOLDER) + "/video/" + c.name;
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::int32_t riff = -1;
        AviStatus status = read_avi_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), riff);
        AviProbe platform = probe_avi_with_avifile(path.c_str());
        VideoProbe program = probe_video_duration(path.c_str());
        EXPECT_EQ(status == AviStatus::found, c.found) << c.name;
        EXPECT_EQ(platform.found, c.found) << c.name;
        EXPECT_EQ(program.status, c.found ? VideoStatus::found : VideoStatus::no_video_stream) << c.name;
        if (c.found) {
            EXPECT_EQ(platform.duration, riff) << c.name;
            EXPECT_EQ(program.duration, riff) << c.name;
        }
    }
}
