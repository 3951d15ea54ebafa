// Video files other than AVI through Media Foundation, the platform's own media library.
#include <windows.h>
#include <mfapi.h>

#include "video/container_probe.h"
#include "video/media_foundation.h"

namespace {

VideoProbe failed(VideoStatus status) {
    return VideoProbe{status, 0, FileProblem()};
}

// Gives GUID_NULL when a step fails, so such a stream matches neither video nor audio. Both
// pointers start as null because they are released on every path.
GUID major_type(IMFPresentationDescriptor* presentation, DWORD index) {
    BOOL selected = FALSE;
    IMFStreamDescriptor* stream = nullptr;
    IMFMediaTypeHandler* handler = nullptr;
    GUID major = GUID_NULL;
    if (SUCCEEDED(presentation->GetStreamDescriptorByIndex(index, &selected, &stream)) &&
        SUCCEEDED(stream->GetMediaTypeHandler(&handler))) {
        handler->GetMajorType(&major);
    }
    release(handler);
    release(stream);
    return major;
}

// Looks at all streams, selected or not. A count that cannot be read is taken as no such stream.
bool has_stream_of(IMFPresentationDescriptor* presentation, const GUID& type) {
    DWORD count = 0;
    if (FAILED(presentation->GetStreamDescriptorCount(&count))) return false;
    for (DWORD i = 0; i < count; ++i) {
        if (major_type(presentation, i) == type) return true;
    }
    return false;
}

// MF_PD_DURATION counts in 100 ns units.
VideoProbe read_presentation(IMFPresentationDescriptor* presentation) {
    if (!has_stream_of(presentation, MFMediaType_Video)) {
        // A film with its picture missing, or something else the library reads too.
        return failed(has_stream_of(presentation, MFMediaType_Audio) ? VideoStatus::no_video_stream : VideoStatus::not_video);
    }
    UINT64 duration = 0;
    if (FAILED(presentation->GetUINT64(MF_PD_DURATION, &duration))) return failed(VideoStatus::damaged);
    // Rounds down: 33366666 units become 3336 ms.
    UINT64 milliseconds = duration / 10000;
    // The largest signed 32-bit number, about 24.8 days in milliseconds; checked before the cast
    // so that a longer duration is refused instead of wrapped.
    if (milliseconds > 2147483647u) return failed(VideoStatus::damaged);
    return VideoProbe{VideoStatus::found, static_cast<TimeValue>(milliseconds), FileProblem()};
}

// The problem is passed on only with file_problem; a status other than that or timed_out ends as
// unknown_format.
VideoProbe unopened(MediaStatus opened, const MediaSource& media) {
    if (opened == MediaStatus::file_problem) return VideoProbe{VideoStatus::file_problem, 0, media.problem};
    return failed(opened == MediaStatus::timed_out ? VideoStatus::timed_out : VideoStatus::unknown_format);
}

}  // namespace

VideoProbe probe_container_duration(const char* name, int time_limit_ms) {
    MediaSource media;
    MediaStatus opened = open_media_source(name, time_limit_ms, media);
    VideoProbe probe = opened == MediaStatus::found ? read_presentation(media.presentation) : unopened(opened, media);
    // Closed after a failed opening too, since that may already have started COM or the library.
    // The probe is complete by then and needs nothing from media's interfaces.
    close_media_source(media);
    return probe;
}
