#pragma once
// Opening a named file with Media Foundation, shared by every reader that uses it.
#include <windows.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include "bytes/file_problem.h"
#include "video/media_read.h"

template <typename Interface>
void release(Interface*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

struct MediaSource {
    IMFMediaSource* source = nullptr;
    IMFPresentationDescriptor* presentation = nullptr;
    FileProblem problem;
    HRESULT com = E_FAIL;
    HRESULT started = E_FAIL;
};

// found, file_problem (the reason in media.problem), unknown_format or timed_out.
// The file is first opened by a trial in a process of its own, as the library may
// wait forever for the rest of a cut file; until close_media_source, Ctrl+C ends
// the program at once.
// Whatever it returns, close_media_source ends it.
MediaStatus open_media_source(const char* name, int time_limit_ms, MediaSource& media);
void close_media_source(MediaSource& media);

// A reader of the opened source's samples, decoding where asked; null when none.
IMFSourceReader* create_source_reader(MediaSource& media);

// 100 ns units to milliseconds, rounded to the nearest.
LONGLONG media_milliseconds(LONGLONG value);

// The status of a failed call: unknown_format when the library knows no reader.
MediaStatus status_of_failure(HRESULT result, FileProblem& problem);
