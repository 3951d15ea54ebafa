#include "video/media_foundation.h"

#include <mfapi.h>
#include <mferror.h>

#include <string>

#include "bytes/wide_text_win32.h"

namespace {

// Once a worker is left waiting inside the library, shutting the library down would pull it from under that worker.
bool worker_left_behind = false;

// Shared by the waiting thread and the worker; the last to let go frees it.
struct SourceJob {
    std::wstring path;
    IMFMediaSource* source = nullptr;
    IMFPresentationDescriptor* presentation = nullptr;
    HRESULT result = E_FAIL;
    HANDLE done = nullptr;
    LONG holders = 2;
};

void let_go(SourceJob* job) {
    if (InterlockedDecrement(&job->holders) != 0) return;
    if (job->source != nullptr) job->source->Shutdown();
    release(job->presentation);
    release(job->source);
    CloseHandle(job->done);
    delete job;
}

HRESULT resolve(SourceJob& job) {
    IMFSourceResolver* resolver = nullptr;
    HRESULT result = MFCreateSourceResolver(&resolver);
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    IUnknown* object = nullptr;
    if (SUCCEEDED(result)) {
        result = resolver->CreateObjectFromURL(job.path.c_str(), MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ,
                                               nullptr, &type, &object);
    }
    if (SUCCEEDED(result)) result = object->QueryInterface(IID_PPV_ARGS(&job.source));
    if (SUCCEEDED(result)) result = job.source->CreatePresentationDescriptor(&job.presentation);
    release(object);
    release(resolver);
    return result;
}

DWORD WINAPI resolve_on_worker(void* context) {
    SourceJob* job = static_cast<SourceJob*>(context);
    HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    job->result = resolve(*job);
    SetEvent(job->done);
    let_go(job);
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

// Not ExitProcess: its clean-up waits on, or crashes in, the library's threads.
BOOL WINAPI stop_at_once(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT); return TRUE;
        default: return FALSE;
    }
}

// The resolver takes an absolute name.
std::wstring full_path(const std::wstring& name) {
    DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return name;
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(name.c_str(), size, &full[0], nullptr));
    return full;
}

// A result that came after the limit counts as none, so a limit of 0 always refuses.
MediaStatus wait_for(SourceJob* job, int time_limit_ms, MediaSource& media) {
    ULONGLONG began = GetTickCount64();
    DWORD waited = WaitForSingleObject(job->done, static_cast<DWORD>(time_limit_ms < 0 ? 0 : time_limit_ms));
    if (waited != WAIT_OBJECT_0 || GetTickCount64() - began >= static_cast<ULONGLONG>(time_limit_ms)) {
        if (waited != WAIT_OBJECT_0) worker_left_behind = true;
        return MediaStatus::timed_out;
    }
    if (FAILED(job->result)) return status_of_failure(job->result, media.problem);
    media.source = job->source;
    media.presentation = job->presentation;
    job->source = nullptr;
    job->presentation = nullptr;
    return MediaStatus::found;
}

}  // namespace

MediaStatus status_of_failure(HRESULT result, FileProblem& problem) {
    if (result == MF_E_UNSUPPORTED_BYTESTREAM_TYPE || result == MF_E_UNSUPPORTED_SCHEME ||
        result == MF_E_UNSUPPORTED_FORMAT || result == MF_E_INVALIDMEDIATYPE) {
        return MediaStatus::unknown_format;
    }
    problem = file_problem_from_system(static_cast<long>(result));
    // The file was opened and read before: a failure that is not about the file is about what it holds.
    return problem.kind == FileProblemKind::other ? MediaStatus::unknown_format : MediaStatus::file_problem;
}

MediaStatus open_media_source(const char* name, int time_limit_ms, MediaSource& media) {
    std::wstring path = full_path(wide_text(name));
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        media.problem = FileProblem{FileProblemKind::folder, std::string()};
        return MediaStatus::file_problem;
    }
    media.com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    media.started = MFStartup(MF_VERSION, MFSTARTUP_LITE);
    if (FAILED(media.started)) return status_of_failure(media.started, media.problem);
    SetConsoleCtrlHandler(stop_at_once, TRUE);
    SourceJob* job = new SourceJob;
    job->path = path;
    job->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE worker = job->done ? CreateThread(nullptr, 0, resolve_on_worker, job, 0, nullptr) : nullptr;
    if (worker == nullptr) {
        job->holders = 1;
        let_go(job);
        return status_of_failure(HRESULT_FROM_WIN32(GetLastError()), media.problem);
    }
    CloseHandle(worker);
    MediaStatus status = wait_for(job, time_limit_ms, media);
    let_go(job);
    return status;
}

void close_media_source(MediaSource& media) {
    if (media.source != nullptr) media.source->Shutdown();
    release(media.presentation);
    release(media.source);
    if (SUCCEEDED(media.started) && !worker_left_behind) {
        MFShutdown();
        SetConsoleCtrlHandler(stop_at_once, FALSE);
    }
    if (SUCCEEDED(media.com)) CoUninitialize();
    media.started = E_FAIL;
    media.com = E_FAIL;
}

IMFSourceReader* create_source_reader(MediaSource& media) {
    IMFSourceReader* reader = nullptr;
    if (FAILED(MFCreateSourceReaderFromMediaSource(media.source, nullptr, &reader))) return nullptr;
    return reader;
}

LONGLONG media_milliseconds(LONGLONG value) {
    return value >= 0 ? (value + 5000) / 10000 : -((-value + 5000) / 10000);
}
