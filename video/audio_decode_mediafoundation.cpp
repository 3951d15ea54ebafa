/*
 * Decodes the first audio stream of a film through a Media Foundation source reader and passes it,
 * placed by its timestamps, to a resampling thread that feeds the caller's sink. decode_audio
 * opens the source, fills a SoundReading and gives it to read_source, which settles the sample
 * format, starts the thread and loops over the samples. SoundReading carries the state between the
 * steps: the sink, the progress told so far, and a time shift settled once, at the first sample.
 * The thread must be started before samples are handed on, and ended before the reading goes away.
 */
#include <windows.h>
#include <mfapi.h>
#include <mferror.h>

#include <cstdlib>

#include "bytes/wide_text_win32.h"
#include "video/audio_decode.h"
#include "video/media_foundation.h"
#include "video/mp4_edit.h"
#include "video/resampling_thread.h"

namespace {

const DWORD first_audio = static_cast<DWORD>(MF_SOURCE_READER_FIRST_AUDIO_STREAM);
const double progress_step = 0.01;

// The decoder's own rate and channels, as float or else 16-bit samples: Wine's reader resamples to nothing else.
HRESULT ask_for_pcm(IMFSourceReader* reader, const GUID& subtype) {
    // Stays null when creation fails, so release has to accept a null pointer here, as it does in
    // read_samples for an absent sample.
    IMFMediaType* type = nullptr;
    HRESULT result = MFCreateMediaType(&type);
    if (SUCCEEDED(result)) {
        type->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
        type->SetGUID(MF_MT_SUBTYPE, subtype);
        result = reader->SetCurrentMediaType(first_audio, nullptr, type);
    }
    release(type);
    return result;
}

// What the reader gives, once it has settled on a type.
HRESULT read_format(IMFSourceReader* reader, SoundFormat& format) {
    IMFMediaType* type = nullptr;
    HRESULT result = reader->GetCurrentMediaType(first_audio, &type);
    GUID subtype = GUID_NULL;
    // An attribute the type lacks leaves its zero here, and zero bits match no case below, so such
    // a type is refused.
    UINT32 rate = 0, channels = 0, bits = 0;
    if (SUCCEEDED(result)) {
        type->GetGUID(MF_MT_SUBTYPE, &subtype);
        type->GetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, &rate);
        type->GetUINT32(MF_MT_AUDIO_NUM_CHANNELS, &channels);
        type->GetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, &bits);
    }
    release(type);
    if (FAILED(result)) return result;
    format = SoundFormat{static_cast<int>(rate), static_cast<int>(channels), SampleType::s16, false};
    if (subtype == MFAudioFormat_Float && bits == 32) format.type = SampleType::f32;
    else if (subtype == MFAudioFormat_Float && bits == 64) format.type = SampleType::f64;
    else if (subtype == MFAudioFormat_PCM && bits == 16) format.type = SampleType::s16;
    else if (subtype == MFAudioFormat_PCM && bits == 32) format.type = SampleType::s32;
    else if (subtype == MFAudioFormat_PCM && bits == 8) format.type = SampleType::u8;
    else return MF_E_INVALIDMEDIATYPE;
    return S_OK;
}

// Every stream is deselected first, so that no picture is decoded along with the sound. PCM is
// tried only if the reader refuses float, and the format is read back because the request names no
// rate, channels or sample size.
HRESULT choose_pcm(IMFSourceReader* reader, SoundFormat& format) {
    HRESULT result = reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
    if (SUCCEEDED(result)) result = reader->SetStreamSelection(first_audio, TRUE);
    if (SUCCEEDED(result) && FAILED(ask_for_pcm(reader, MFAudioFormat_Float))) result = ask_for_pcm(reader, MFAudioFormat_PCM);
    if (SUCCEEDED(result)) result = read_format(reader, format);
    return result;
}

struct SoundReading {
    SampleSink sink{};
    ResamplingThread resampling;
    DecodeProgress progress{};
    LONGLONG duration = 0;  // 100 ns units; 0 when unknown
    // Below zero by more than a step, so that a first fraction of 0 is told too.
    double told = -1;
    SoundEdit edit{};       // of an MP4 file
    bool timed = false;     // a sample's time has been seen
    LONGLONG shift = 0;     // added to the samples' times, 100 ns units
};

// Tells only steps of at least 0.01 over the last one told, so the fractions never go back. With a
// duration of 20000000 (2 s) and 0 told, a sample at 100000 gives 0.005 and is passed over; one at
// 400000 gives 0.02 and is told.
void tell_progress(SoundReading& reading, LONGLONG at) {
    if (reading.progress.tell == nullptr || reading.duration <= 0) return;
    double fraction = static_cast<double>(at) / static_cast<double>(reading.duration);
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    if (fraction < reading.told + progress_step) return;
    reading.told = fraction;
    reading.progress.tell(reading.progress.context, fraction);
}

// Reads at the offset given in the OVERLAPPED, split into its two 32-bit halves, so no seek is
// needed. Fewer bytes than asked for, as at the file's end, count as failure.
bool bytes_at(void* context, std::uint64_t offset, unsigned char* bytes, std::size_t size) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    return ReadFile(static_cast<HANDLE>(context), bytes, static_cast<DWORD>(size), &got, &place) && got == size;
}

// Found only for an MP4 or QuickTime file that holds sound.
SoundEdit file_sound_edit(const char* name) {
    // What a file that can't be opened or measured gives: no edit found, hence no shift.
    SoundEdit edit{false, 0, 0};
    HANDLE file = CreateFileW(wide_text(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return edit;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size)) edit = read_sound_edit(ByteSource{bytes_at, file, static_cast<std::uint64_t>(size.QuadPart)});
    CloseHandle(file);
    return edit;
}

// Media Foundation stamps samples with the film's time. Wine 8 stamps an MP4's with
// its media time, the edit list left out: its first sample then bears the time of
// the media the edit starts with rather than the edit's start.
void settle_shift(SoundReading& reading, LONGLONG first) {
    // If the media time and the edit's start lie this close together, no shift is made. With media
    // 213333 and start 0, a first sample at 213333 gives a shift of -213333, while one at 0 leaves
    // it 0.
    const LONGLONG near_enough = 10000;  // 1 ms
    const SoundEdit& edit = reading.edit;
    reading.timed = true;
    if (edit.found && std::llabs(first - edit.media) < near_enough && std::llabs(first - edit.start) >= near_enough) {
        reading.shift = edit.start - edit.media;
    }
}

// Where a sample of that time stands on the film's timeline, in the sound's own samples.
std::int64_t sample_place(SoundReading& reading, LONGLONG at) {
    if (!reading.timed) settle_shift(reading, at);
    // 100 ns units, rounded to the nearest sample.
    const std::int64_t rate = reading.resampling.resampler.format.rate, unit = 10000000;
    std::int64_t scaled = static_cast<std::int64_t>(at + reading.shift) * rate;
    // Division truncates towards zero, so negative places are rounded on their absolute value. At
    // 48000 Hz a time of 213333 gives 1024, where plain truncation would give 1023.
    return scaled >= 0 ? (scaled + unit / 2) / unit : -((-scaled + unit / 2) / unit);
}

// False once the sink stops.
bool hand_on(SoundReading& reading, IMFSample* sample, LONGLONG at) {
    IMFMediaBuffer* buffer = nullptr;
    if (FAILED(sample->ConvertToContiguousBuffer(&buffer))) return true;
    BYTE* data = nullptr;
    DWORD size = 0;
    bool going = true;
    if (SUCCEEDED(buffer->Lock(&data, nullptr, &size))) {
        std::size_t frame_size = reading.resampling.frame_bytes;  // the channels interleaved, in one plane
        const void* planes[] = {data};
        // The resampler takes a count of frames, not bytes. The buffer stays locked until this
        // returns.
        going = resample_beside(reading.resampling, planes, size / frame_size, sample_place(reading, at));
        buffer->Unlock();
    }
    release(buffer);
    return going;
}

MediaStatus read_samples(IMFSourceReader* reader, SoundReading& reading) {
    for (;;) {
        DWORD flags = 0;
        LONGLONG at = 0;
        IMFSample* sample = nullptr;
        if (FAILED(reader->ReadSample(first_audio, 0, nullptr, &flags, &at, &sample))) return MediaStatus::damaged;
        bool going = sample == nullptr || hand_on(reading, sample, at);
        release(sample);
        if (!going) return MediaStatus::stopped;
        // Tested after the sample is handed on, so one that comes with the end flag is not lost.
        if (flags & MF_SOURCE_READERF_ENDOFSTREAM) break;
        tell_progress(reading, at);
    }
    // A stop can still show up here, after the last sample; the closing 1 is then not told.
    if (!finish_resampling_thread(reading.resampling)) return MediaStatus::stopped;
    if (reading.progress.tell != nullptr && reading.duration > 0) reading.progress.tell(reading.progress.context, 1);
    return MediaStatus::found;
}

MediaStatus read_source(MediaSource& media, SoundReading& reading) {
    IMFSourceReader* reader = create_source_reader(media);
    if (reader == nullptr) return MediaStatus::damaged;
    IMFMediaType* native = nullptr;
    // Asked only to learn whether there is an audio stream; the type itself is not used.
    HRESULT result = reader->GetNativeMediaType(first_audio, 0, &native);
    release(native);
    MediaStatus status = MediaStatus::no_audio_stream;
    SoundFormat format{};
    if (SUCCEEDED(result)) {
        result = choose_pcm(reader, format);
        if (SUCCEEDED(result) && !start_resampling_thread(reading.resampling, format, reading.sink)) {
            result = MF_E_INVALIDMEDIATYPE;
        }
        status = SUCCEEDED(result) ? read_samples(reader, reading) : status_of_failure(result, media.problem);
        // Reached even if choose_pcm failed and no thread was started.
        end_resampling_thread(reading.resampling);
    }
    release(reader);
    return status;
}

}  // namespace

MediaRead decode_audio(const char* name, SampleSink sink, DecodeProgress progress, int time_limit_ms, DecoderShare) {
    MediaSource media;
    MediaRead read{open_media_source(name, time_limit_ms, media), FileProblem(), nullptr};
    if (read.status == MediaStatus::found) {
        UINT64 duration = 0;
        // Zero turns progress off and leaves the decoding as it is.
        if (FAILED(media.presentation->GetUINT64(MF_PD_DURATION, &duration))) duration = 0;
        SoundReading reading;
        reading.sink = sink;
        reading.progress = progress;
        reading.duration = static_cast<LONGLONG>(duration);
        reading.edit = file_sound_edit(name);
        read.status = read_source(media, reading);
    }
    read.problem = media.problem;
    close_media_source(media);
    return read;
}
