#include "video/avi_probe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "video/avi_header.h"

// The AVIFile services and the project's own RIFF reader must agree on every AVI fixture.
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
        AviProbe probe = probe_avi_duration(path.c_str());
        EXPECT_EQ(status == AviStatus::found, c.found) << c.name;
        EXPECT_EQ(probe.found, c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(probe.duration, riff) << c.name;
        }
    }
}
