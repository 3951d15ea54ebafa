/*
 * Reads cue times through Media Foundation's source reader. The first text subtitle stream is
 * found by its native type, then selected alone and read sample by sample to its end. A sample's
 * time and duration make a cue, and its content is not looked at. The cues are sorted by start
 * once reading is over, and any failure on the way leaves the list empty.
 */
#include <windows.h>
#include <mfapi.h>
#include <mferror.h>

#include <algorithm>
#include <climits>

#include "video/media_foundation.h"
#include "video/subtitle_track.h"

namespace {

// Not in mingw-w64's headers yet.
const GUID subtitle_major = {0xa6d13581, 0xed50, 0x4e65, {0xae, 0x08, 0x26, 0x06, 0x55, 0x76, 0xaa, 0xcc}};
const GUID pgs_pictures = {0x71f40e4a, 0x1278, 0x4442, {0xb3, 0x0d, 0x39, 0xdd, 0x1d, 0x77, 0x22, 0xbc}};
const GUID vobsub_pictures = {0x6b8e40f4, 0x8d2c, 0x4ced, {0xad, 0x91, 0x59, 0x60, 0xe4, 0x5b, 0x44, 0x33}};

// A subtitle stream counts as text unless its subtype is one of the two picture formats. A major
// type left at GUID_NULL is no subtitle.
bool is_text_subtitle(IMFMediaType* type) {
    GUID major = GUID_NULL, subtype = GUID_NULL;
    type->GetGUID(MF_MT_MAJOR_TYPE, &major);
    type->GetGUID(MF_MT_SUBTYPE, &subtype);
    return major == subtitle_major && subtype != pgs_pictures && subtype != vobsub_pictures;
}

// The number of the first text subtitle stream, or -1.
LONG first_text_subtitle(IMFSourceReader* reader) {
    // The loop needs no stream count: the reader answers MF_E_INVALIDSTREAMNUMBER past the last
    // stream. Any other failure only passes that stream over.
    for (DWORD i = 0;; ++i) {
        IMFMediaType* type = nullptr;
        HRESULT result = reader->GetNativeMediaType(i, 0, &type);
        bool text = SUCCEEDED(result) && is_text_subtitle(type);
        release(type);
        if (text) return static_cast<LONG>(i);
        if (result == MF_E_INVALIDSTREAMNUMBER) return -1;
    }
}

bool fits(LONGLONG milliseconds) {
    return milliseconds >= INT_MIN && milliseconds <= INT_MAX;
}

MediaStatus read_cues(IMFSourceReader* reader, DWORD index, std::vector<EventTimes>& cues) {
    // Selecting one stream does not deselect the rest, so all are turned off first.
    reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
    reader->SetStreamSelection(index, TRUE);
    for (;;) {
        DWORD flags = 0;
        LONGLONG at = 0;
        IMFSample* sample = nullptr;
        if (FAILED(reader->ReadSample(index, 0, nullptr, &flags, &at, &sample))) return MediaStatus::damaged;
        LONGLONG duration = 0;
        // Without a stated duration the cue ends where it starts.
        if (sample != nullptr && FAILED(sample->GetSampleDuration(&duration))) duration = 0;
        // Released before the flags are checked, as the returns and the continue below would
        // otherwise leave the sample held.
        release(sample);
        if (flags & MF_SOURCE_READERF_ENDOFSTREAM) return MediaStatus::found;
        // A stream tick marks a gap in the stream and brings no sample, so it makes no cue.
        if (flags & MF_SOURCE_READERF_STREAMTICK) continue;
        LONGLONG start = media_milliseconds(at), end = media_milliseconds(at + duration);
        if (!fits(start) || !fits(end)) return MediaStatus::damaged;
        cues.push_back(EventTimes{static_cast<TimeValue>(start), static_cast<TimeValue>(end)});
    }
}

MediaStatus read_source(MediaSource& media, std::vector<EventTimes>& cues) {
    IMFSourceReader* reader = create_source_reader(media);
    if (reader == nullptr) return MediaStatus::damaged;
    LONG index = first_text_subtitle(reader);
    // A file with none and a system that cannot show them look the same from here.
    MediaStatus status =
        index < 0 ? MediaStatus::platform_shows_none : read_cues(reader, static_cast<DWORD>(index), cues);
    release(reader);
    return status;
}

}  // namespace

SubtitleTrack read_subtitle_track(const char* name, int time_limit_ms) {
    SubtitleTrack track{MediaRead{MediaStatus::found, FileProblem(), nullptr}, {}};
    MediaSource media;
    track.read.status = open_media_source(name, time_limit_ms, media);
    if (track.read.status == MediaStatus::found) track.read.status = read_source(media, track.cues);
    track.read.problem = media.problem;
    close_media_source(media);
    // Reading can fail after some cues were taken, and a partial list is not handed out.
    if (track.read.status != MediaStatus::found) track.cues.clear();
    std::stable_sort(track.cues.begin(), track.cues.end(),
                     [](const EventTimes& a, const EventTimes& b) { return a.start < b.start; });
    return track;
}
