#include <windows.h>
#include <vfw.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "bytes/wide_text_win32.h"
#include "video/avi_in_memory_test.h"
#include "video/video_probe.h"

// The AVIFile services of Windows hold the program's own RIFF reader to what the
// platform says about the same files; the program itself does not use them.
namespace {

// The first video stream's own time base, not the file record's: the file
// record gives the audio's when an audio stream comes first.
bool read_video_stream(const std::wstring& name, VideoTiming& timing) {
    PAVISTREAM stream = nullptr;
    if (AVIStreamOpenFromFileW(&stream, name.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr) != 0) return false;
    AVISTREAMINFOW info;
    bool read = AVIStreamInfoW(stream, &info, sizeof info) == 0;
    AVIStreamRelease(stream);
    timing = VideoTiming{info.dwScale, info.dwRate, info.dwLength};
    return read;
}

bool file_is_readable(const std::wstring& name) {
    PAVIFILE file = nullptr;
    if (AVIFileOpenW(&file, name.c_str(), OF_READ, nullptr) != 0) return false;
    AVIFILEINFOW info;
    bool read = AVIFileInfoW(file, &info, sizeof info) == 0;
    AVIFileRelease(file);
    return read;
}

// The running time of an AVI file's first video stream; false when AVIFile finds none.
bool probe_avi_with_avifile(const char* name, std::int32_t& milliseconds) {
    std::wstring wide = wide_text(name);
    AVIFileInit();
    VideoTiming timing;
    bool found = file_is_readable(wide) && read_video_stream(wide, timing) &&
                 video_duration(timing, milliseconds) == AviStatus::found;
    AVIFileExit();
    return found;
}

}  // namespace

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
        std::int32_t platform = -1;
        bool platform_found = probe_avi_with_avifile(path.c_str(), platform);
        VideoProbe program = probe_video_duration(path.c_str());
        EXPECT_EQ(status == AviStatus::found, c.found) << c.name;
        EXPECT_EQ(platform_found, c.found) << c.name;
        EXPECT_EQ(program.status, c.found ? VideoStatus::found : VideoStatus::no_video_stream) << c.name;
        if (c.found) {
            EXPECT_EQ(platform, riff) << c.name;
            EXPECT_EQ(program.duration, riff) << c.name;
        }
    }
}
