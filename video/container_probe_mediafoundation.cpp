// Video files other than AVI through Media Foundation, the platform's own media library.
#include <windows.h>
#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>

#include "bytes/wide_text_win32.h"
#include "video/container_probe.h"

namespace {

template <typename Interface>
void release(Interface*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

VideoProbe failed(VideoStatus status) {
    return VideoProbe{status, 0, FileProblem()};
}

VideoProbe failed_with(HRESULT result) {
    if (result == MF_E_UNSUPPORTED_BYTESTREAM_TYPE || result == MF_E_UNSUPPORTED_SCHEME ||
        result == MF_E_UNSUPPORTED_FORMAT || result == MF_E_INVALIDMEDIATYPE) {
        return failed(VideoStatus::unknown_format);
    }
    return VideoProbe{VideoStatus::file_problem, 0, file_problem_from_system(static_cast<long>(result))};
}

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
    UINT64 milliseconds = duration / 10000;
    if (milliseconds > 2147483647u) return failed(VideoStatus::damaged);
    return VideoProbe{VideoStatus::found, static_cast<TimeValue>(milliseconds), FileProblem()};
}

VideoProbe read_source(IMFMediaSource* source) {
    IMFPresentationDescriptor* presentation = nullptr;
    HRESULT result = source->CreatePresentationDescriptor(&presentation);
    VideoProbe probe = SUCCEEDED(result) ? read_presentation(presentation) : failed_with(result);
    release(presentation);
    source->Shutdown();
    return probe;
}

VideoProbe resolve_and_read(const std::wstring& name) {
    IMFSourceResolver* resolver = nullptr;
    HRESULT result = MFCreateSourceResolver(&resolver);
    if (FAILED(result)) return failed_with(result);
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    IUnknown* object = nullptr;
    result = resolver->CreateObjectFromURL(name.c_str(), MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ, nullptr,
                                           &type, &object);
    IMFMediaSource* source = nullptr;
    if (SUCCEEDED(result)) result = object->QueryInterface(IID_PPV_ARGS(&source));
    VideoProbe probe = SUCCEEDED(result) ? read_source(source) : failed_with(result);
    // The file was opened and read before: a failure that is not about the file is about what it holds.
    if (FAILED(result) && probe.problem.kind == FileProblemKind::other) probe = failed(VideoStatus::unknown_format);
    release(source);
    release(object);
    release(resolver);
    return probe;
}

// The resolver takes an absolute name.
std::wstring full_path(const std::wstring& name) {
    DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return name;
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(name.c_str(), size, &full[0], nullptr));
    return full;
}

}  // namespace

ContainerProbe probe_container_duration(const char* name) {
    std::wstring path = full_path(wide_text(name));
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return ContainerProbe{VideoProbe{VideoStatus::file_problem, 0, FileProblem{FileProblemKind::folder, std::string()}}, 0};
    }
    HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HRESULT started = MFStartup(MF_VERSION, MFSTARTUP_LITE);
    VideoProbe probe = SUCCEEDED(started) ? resolve_and_read(path) : failed_with(started);
    if (SUCCEEDED(started)) MFShutdown();
    if (SUCCEEDED(com)) CoUninitialize();
    return ContainerProbe{probe, 0};
}
