/*
 * Takes scale, rate and length of the first video stream from AVIFile and lets video_duration turn
 * them into milliseconds. Each helper releases the handle it opened, so none is held when
 * AVIFileExit runs. A failure at any step leaves found false and duration 0.
 */
#include <windows.h>
#include <vfw.h>

#include "bytes/wide_text_win32.h"
#include "video/avi_header.h"
#include "video/avi_probe.h"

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

}  // namespace

AviProbe probe_avi_with_avifile(const char* name) {
    AviProbe probe{false, 0};
    std::wstring wide = wide_text(name);
    AVIFileInit();
    VideoTiming timing;
    std::int32_t milliseconds = 0;
    // The order matters: && stops at the first failure, so timing is used only after
    // read_video_stream has reported success.
    if (file_is_readable(wide) && read_video_stream(wide, timing) &&
        video_duration(timing, milliseconds) == AviStatus::found) {
        probe = AviProbe{true, milliseconds};
    }
    AVIFileExit();
    return probe;
}
