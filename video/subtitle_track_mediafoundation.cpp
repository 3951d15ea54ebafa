/*
 * Reads subtitle cue times through a Media Foundation source reader. read_source creates the
 * reader, subtitle_streams lists the subtitle streams, and read_cues pulls samples until the last
 * of them has ended, while take_sample turns a sample into a text cue or hands its picture data
 * on. The choice among the streams follows once they are finished. COM objects are released by
 * hand, so a new early return has to come after the release of what is held at that point.
 */
#include <windows.h>
#include <mfapi.h>
#include <mferror.h>

#include <algorithm>
#include <climits>

#include "bytes/wide_text_win32.h"
#include "video/media_foundation.h"
#include "video/picture_subtitles.h"
#include "video/subtitle_track.h"
#include "video/track_readings.h"

namespace {

// Not in mingw-w64's headers yet.
const GUID subtitle_major = {0xa6d13581, 0xed50, 0x4e65, {0xae, 0x08, 0x26, 0x06, 0x55, 0x76, 0xaa, 0xcc}};
const GUID pgs_pictures = {0x71f40e4a, 0x1278, 0x4442, {0xb3, 0x0d, 0x39, 0xdd, 0x1d, 0x77, 0x22, 0xbc}};
const GUID vobsub_pictures = {0x6b8e40f4, 0x8d2c, 0x4ced, {0xad, 0x91, 0x59, 0x60, 0xe4, 0x5b, 0x44, 0x33}};

// stream is the reader's index, which counts the other streams too, while info.number counts
// subtitle streams alone. ended keeps read_cues from counting the end of one stream twice.
struct StreamReading {
    DWORD stream = 0;
    TrackInfo info;
    PictureKind kind = PictureKind::pgs;
    bool ended = false;
    PictureCues pictures;
    std::vector<EventTimes> cues;
};

// Empty when there is no presentation, no descriptor at this index or no such text. The reader's
// stream index serves as the descriptor's index as well.
std::string stream_text(IMFPresentationDescriptor* presentation, DWORD index, const GUID& key) {
    BOOL selected = FALSE;
    IMFStreamDescriptor* descriptor = nullptr;
    std::string text;
    if (presentation != nullptr && SUCCEEDED(presentation->GetStreamDescriptorByIndex(index, &selected, &descriptor))) {
        WCHAR* value = nullptr;
        UINT32 length = 0;
        if (SUCCEEDED(descriptor->GetAllocatedString(key, &value, &length))) {
            text = utf8_text(std::wstring(value, length));
            // GetAllocatedString gives the caller a string of its own to free; text already holds
            // a converted copy.
            CoTaskMemFree(value);
        }
    }
    release(descriptor);
    return text;
}

// Every subtitle stream, numbered from 1 in the order of the file. Media Foundation names no
// text format here, nor DVB pictures, and says nothing of forced tracks.
std::vector<StreamReading> subtitle_streams(IMFSourceReader* reader, IMFPresentationDescriptor* presentation) {
    std::vector<StreamReading> streams;
    for (DWORD i = 0;; ++i) {
        IMFMediaType* type = nullptr;
        HRESULT result = reader->GetNativeMediaType(i, 0, &type);
        // This result marks the index past the last stream and is what ends the loop. After
        // another failure major stays GUID_NULL, so that stream is passed over as not being
        // subtitles.
        if (result == MF_E_INVALIDSTREAMNUMBER) break;
        GUID major = GUID_NULL, subtype = GUID_NULL;
        if (SUCCEEDED(result)) {
            type->GetGUID(MF_MT_MAJOR_TYPE, &major);
            type->GetGUID(MF_MT_SUBTYPE, &subtype);
        }
        release(type);
        if (major != subtitle_major) continue;
        StreamReading stream;
        stream.stream = i;
        stream.info.number = static_cast<int>(streams.size()) + 1;
        stream.info.language = stream_text(presentation, i, MF_SD_LANGUAGE);
        if (stream.info.language == "und") stream.info.language.clear();
        stream.info.title = stream_text(presentation, i, MF_SD_STREAM_NAME);
        // A subtype other than these two counts as text, and its cues then take the times of the
        // samples themselves.
        stream.info.pictures = subtype == pgs_pictures || subtype == vobsub_pictures;
        stream.info.codec = subtype == pgs_pictures ? "PGS" : subtype == vobsub_pictures ? "VobSub" : "text";
        stream.info.readable = true;
        if (subtype == vobsub_pictures) stream.kind = PictureKind::vobsub;
        streams.push_back(stream);
    }
    return streams;
}

// Half the range of int on either side, so that end - start cannot overflow: at the extremes
// 1073741823 - (-1073741824) is 2147483647, exactly INT_MAX.
bool fits(LONGLONG milliseconds) {
    return milliseconds >= INT_MIN / 2 && milliseconds <= INT_MAX / 2;
}

PicturePacket picture_of(IMFSample* sample, PictureKind kind) {
    PicturePacket packet;
    IMFMediaBuffer* buffer = nullptr;
    BYTE* data = nullptr;
    DWORD length = 0;
    if (SUCCEEDED(sample->ConvertToContiguousBuffer(&buffer)) && SUCCEEDED(buffer->Lock(&data, nullptr, &length))) {
        // Read between Lock and Unlock, as the pointer holds no longer than that. When the buffer
        // cannot be had, the packet stays as it was default-made.
        packet = read_picture_packet(kind, data, length);
        buffer->Unlock();
    }
    release(buffer);
    return packet;
}

// A sample of a stream: a text cue as it is timed, a picture as its control data says.
bool take_sample(StreamReading& stream, IMFSample* sample, LONGLONG at) {
    LONGLONG duration = 0;
    // A sample need not state a duration; with 0, a text cue ends where it starts.
    if (FAILED(sample->GetSampleDuration(&duration))) duration = 0;
    LONGLONG start = media_milliseconds(at), end = media_milliseconds(at + duration);
    // False makes read_cues give up the whole file as damaged, rather than store a time cut to
    // fit.
    if (!fits(start) || !fits(end)) return false;
    if (!stream.info.pictures) {
        stream.cues.push_back(EventTimes{static_cast<TimeValue>(start), static_cast<TimeValue>(end)});
        return true;
    }
    take_picture_packet(stream.pictures, picture_of(sample, stream.kind), static_cast<TimeValue>(start),
                        static_cast<TimeValue>(end - start));
    return true;
}

// The pointer is into the vector, and holds because read_cues adds no streams while it reads. Null
// when the index is not one of the subtitle streams.
StreamReading* stream_of(std::vector<StreamReading>& streams, DWORD index) {
    for (StreamReading& stream : streams) {
        if (stream.stream == index) return &stream;
    }
    return nullptr;
}

// All the subtitle streams at once: the best is known only once each is counted.
MediaStatus read_cues(IMFSourceReader* reader, std::vector<StreamReading>& streams) {
    // Everything is switched off first, so that asking for a sample of any stream brings just the
    // subtitle streams.
    reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
    for (const StreamReading& stream : streams) reader->SetStreamSelection(stream.stream, TRUE);
    std::size_t ended = 0;
    // Streams end one by one: with two of them, the first end brings ended to 1 and reading goes
    // on for the other.
    while (ended < streams.size()) {
        DWORD index = 0, flags = 0;
        LONGLONG at = 0;
        IMFSample* sample = nullptr;
        if (FAILED(reader->ReadSample(static_cast<DWORD>(MF_SOURCE_READER_ANY_STREAM), 0, &index, &flags, &at, &sample))) {
            return MediaStatus::damaged;
        }
        StreamReading* stream = stream_of(streams, index);
        // A call can succeed without a sample, as at the end of a stream, and a stream tick marks
        // a gap in the data; neither gives a cue, nor counts as a failure.
        bool fitted = stream == nullptr || sample == nullptr || (flags & MF_SOURCE_READERF_STREAMTICK) ||
                      take_sample(*stream, sample, at);
        // Released before the checks below, which may return. The flags are looked at after the
        // sample, since the two can come together.
        release(sample);
        if (!fitted) return MediaStatus::damaged;
        if (flags & MF_SOURCE_READERF_ERROR) return MediaStatus::damaged;
        if ((flags & MF_SOURCE_READERF_ENDOFSTREAM) && stream != nullptr && !stream->ended) {
            stream->ended = true;
            ++ended;
        }
    }
    finish_track_readings(streams);
    return MediaStatus::found;
}

MediaStatus read_source(MediaSource& media, const TrackChoice& choice, SubtitleTrack& track) {
    IMFSourceReader* reader = create_source_reader(media);
    if (reader == nullptr) return MediaStatus::damaged;
    std::vector<StreamReading> streams = subtitle_streams(reader, media.presentation);
    // A file with none and a system that cannot show them look the same from here.
    MediaStatus status = streams.empty() ? MediaStatus::platform_shows_none : read_cues(reader, streams);
    // Reached with found only after read_cues has finished the streams. platform_shows_none is
    // passed as the status for no track, the same one an empty list gets above.
    if (status == MediaStatus::found) status = take_chosen(streams, choice, MediaStatus::platform_shows_none, track);
    release(reader);
    return status;
}

}  // namespace

SubtitleTrack read_subtitle_track(const char* name, const TrackChoice& choice, int time_limit_ms) {
    SubtitleTrack track{MediaRead{MediaStatus::found, FileProblem(), nullptr}, {}, {}, {}};
    MediaSource media;
    track.read.status = open_media_source(name, time_limit_ms, media);
    if (track.read.status == MediaStatus::found) track.read.status = read_source(media, choice, track);
    // Copied before the source is closed, and whatever the status, unlike the libav reader, which
    // copies it for file_problem alone.
    track.read.problem = media.problem;
    close_media_source(media);
    if (track.read.status != MediaStatus::found) track.cues.clear();
    // Samples of several streams arrive mixed, and starts need not be in order; the sort is
    // stable, so cues with equal starts keep their places.
    std::stable_sort(track.cues.begin(), track.cues.end(),
                     [](const EventTimes& a, const EventTimes& b) { return a.start < b.start; });
    return track;
}
