#include <windows.h>
#include <mfapi.h>
#include <mferror.h>

#include "video/audio_decode.h"
#include "video/media_foundation.h"

namespace {

const DWORD first_audio = static_cast<DWORD>(MF_SOURCE_READER_FIRST_AUDIO_STREAM);
const double progress_step = 0.01;

// The reader decodes and resamples to this (Windows 8 and later).
HRESULT ask_for_speech_samples(IMFSourceReader* reader) {
    IMFMediaType* type = nullptr;
    HRESULT result = MFCreateMediaType(&type);
    if (SUCCEEDED(result)) {
        type->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
        type->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_PCM);
        type->SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, 1);
        type->SetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, speech_sample_rate);
        type->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
        type->SetUINT32(MF_MT_AUDIO_BLOCK_ALIGNMENT, 2);
        type->SetUINT32(MF_MT_AUDIO_AVG_BYTES_PER_SECOND, 2 * speech_sample_rate);
        result = reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
        if (SUCCEEDED(result)) result = reader->SetStreamSelection(first_audio, TRUE);
        if (SUCCEEDED(result)) result = reader->SetCurrentMediaType(first_audio, nullptr, type);
    }
    release(type);
    return result;
}

struct SoundReading {
    SampleSink sink;
    DecodeProgress progress;
    LONGLONG duration;  // 100 ns units; 0 when unknown
    double told;
};

void tell_progress(SoundReading& reading, LONGLONG at) {
    if (reading.progress.tell == nullptr || reading.duration <= 0) return;
    double fraction = static_cast<double>(at) / static_cast<double>(reading.duration);
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    if (fraction < reading.told + progress_step) return;
    reading.told = fraction;
    reading.progress.tell(reading.progress.context, fraction);
}

// False once the sink stops.
bool hand_on(SoundReading& reading, IMFSample* sample) {
    IMFMediaBuffer* buffer = nullptr;
    if (FAILED(sample->ConvertToContiguousBuffer(&buffer))) return true;
    BYTE* data = nullptr;
    DWORD size = 0;
    bool going = true;
    if (SUCCEEDED(buffer->Lock(&data, nullptr, &size))) {
        going = size < 2 ||
                reading.sink.take(reading.sink.context, reinterpret_cast<const std::int16_t*>(data), size / 2);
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
        bool going = sample == nullptr || hand_on(reading, sample);
        release(sample);
        if (!going) return MediaStatus::stopped;
        if (flags & MF_SOURCE_READERF_ENDOFSTREAM) break;
        tell_progress(reading, at);
    }
    if (reading.progress.tell != nullptr && reading.duration > 0) reading.progress.tell(reading.progress.context, 1);
    return MediaStatus::found;
}

MediaStatus read_source(MediaSource& media, SoundReading& reading) {
    IMFSourceReader* reader = create_source_reader(media);
    if (reader == nullptr) return MediaStatus::damaged;
    IMFMediaType* native = nullptr;
    HRESULT result = reader->GetNativeMediaType(first_audio, 0, &native);
    release(native);
    MediaStatus status = MediaStatus::no_audio_stream;
    if (SUCCEEDED(result)) {
        result = ask_for_speech_samples(reader);
        status = SUCCEEDED(result) ? read_samples(reader, reading) : status_of_failure(result, media.problem);
    }
    release(reader);
    return status;
}

}  // namespace

MediaRead decode_audio(const char* name, SampleSink sink, DecodeProgress progress, int time_limit_ms) {
    MediaSource media;
    MediaRead read{open_media_source(name, time_limit_ms, media), FileProblem(), nullptr};
    if (read.status == MediaStatus::found) {
        UINT64 duration = 0;
        if (FAILED(media.presentation->GetUINT64(MF_PD_DURATION, &duration))) duration = 0;
        SoundReading reading{sink, progress, static_cast<LONGLONG>(duration), -1};
        read.status = read_source(media, reading);
    }
    read.problem = media.problem;
    close_media_source(media);
    return read;
}
