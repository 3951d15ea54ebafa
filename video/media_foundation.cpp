/*
 * Opens a film as a Media Foundation source within one time limit, shared by a trial in another
 * process and the real opening here. open_media_source starts the library only after the trial
 * succeeds, then create_source waits for an asynchronous creation whose outcome arrives through a
 * reference-counted Creation. What was started is noted in the MediaSource, and close_media_source
 * undoes just that. If a creation had to be abandoned, a process-wide flag keeps the library
 * running from then on.
 */
#include "video/media_foundation.h"

#include <mfapi.h>
#include <mferror.h>

#include <atomic>
#include <string>

#include "bytes/interruption.h"
#include "bytes/wide_text_win32.h"
#include "video/media_foundation_trial.h"

namespace {

// Once a creation is left pending inside the library, shutting the library down would pull it from under it.
std::atomic<bool> creation_left_behind{false};

// Told by the library when the source is made; it may hold this past a cancelled wait, so it owns what it uses.
struct Creation final : IMFAsyncCallback {
    // The first reference belongs to create_source; the library takes its own while it holds the
    // callback.
    LONG references = 1;
    IMFSourceResolver* resolver = nullptr;
    HANDLE done = nullptr;
    HRESULT result = E_PENDING;
    IUnknown* object = nullptr;

    STDMETHODIMP QueryInterface(REFIID id, void** out) override {
        if (id != IID_IUnknown && id != IID_IMFAsyncCallback) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IMFAsyncCallback*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
    // The last reference may be dropped on a library thread, long after create_source has
    // returned.
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references);
        if (left == 0) {
            release(object);
            release(resolver);
            if (done != nullptr) CloseHandle(done);
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    STDMETHODIMP GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
    // Runs on a library thread. The result and the object are written before the event is set, so
    // the waiting thread finds them complete.
    STDMETHODIMP Invoke(IMFAsyncResult* async) override {
        MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
        result = resolver->EndCreateObjectFromURL(async, &type, &object);
        SetEvent(done);
        return S_OK;
    }
};

// QueryInterface gives the MediaSource a reference of its own, so the source outlives the
// Creation. If the descriptor fails, the source stays set for close_media_source to end.
HRESULT take_source(Creation& creation, MediaSource& media) {
    HRESULT result = creation.object->QueryInterface(IID_PPV_ARGS(&media.source));
    if (SUCCEEDED(result)) result = media.source->CreatePresentationDescriptor(&media.presentation);
    return result;
}

// A result that came after the limit counts as none, so a limit of 0 always refuses.
MediaStatus create_source(const std::wstring& path, int time_limit_ms, MediaSource& media) {
    // On the heap, since a stack object would be gone if the library called back after a timeout.
    Creation* creation = new Creation;
    creation->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HRESULT result = creation->done != nullptr ? MFCreateSourceResolver(&creation->resolver) : E_OUTOFMEMORY;
    IUnknown* cancel = nullptr;
    ULONGLONG began = GetTickCount64();
    if (SUCCEEDED(result)) {
        result = creation->resolver->BeginCreateObjectFromURL(path.c_str(), MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ,
                                                              nullptr, &cancel, creation, nullptr);
    }
    MediaStatus status = MediaStatus::found;
    if (FAILED(result)) {
        status = status_of_failure(result, media.problem);
    } else if (WaitForSingleObject(creation->done, static_cast<DWORD>(time_limit_ms < 0 ? 0 : time_limit_ms)) != WAIT_OBJECT_0) {
        creation->resolver->CancelObjectCreation(cancel);
        // Cancelling does not wait for the library to let go, so its state must be left standing.
        // The flag is not cleared again.
        creation_left_behind = true;
        status = MediaStatus::timed_out;
    } else if (GetTickCount64() - began >= static_cast<ULONGLONG>(time_limit_ms)) {
        // The event came, but too late. With a limit of 0 this holds even when no time has passed,
        // since 0 >= 0.
        status = MediaStatus::timed_out;
    } else if (FAILED(creation->result) || FAILED(result = take_source(*creation, media))) {
        status = status_of_failure(FAILED(creation->result) ? creation->result : result, media.problem);
    }
    release(cancel);
    // Gives up the first reference; the Creation lives on if the library still holds one.
    creation->Release();
    return status;
}

// Not ExitProcess: its clean-up waits on, or crashes in, the library's threads. Outputs
// being written on other threads are deleted first, as the files' own handler would.
BOOL WINAPI stop_at_once(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            delete_watched_files();
            TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
            return TRUE;
        default: return FALSE;
    }
}

// The resolver takes an absolute name.
std::wstring full_path(const std::wstring& name) {
    // Asked with no buffer, the call counts the ending null; with a buffer it does not. For
    // C:\a.mp4 it returns 9, then 8, and the resize drops the extra character.
    DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return name;
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(name.c_str(), size, &full[0], nullptr));
    return full;
}

}  // namespace

MediaStatus status_of_failure(HRESULT result, FileProblem& problem) {
    // These codes mean that no reader fits, so they are settled before the system's error mapping
    // and leave the problem untouched.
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
    // A folder is named as such before the library is involved. A name whose attributes cannot be
    // read goes on, and the opening reports why it fails.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        media.problem = FileProblem{FileProblemKind::folder, std::string()};
        return MediaStatus::file_problem;
    }
    SetConsoleCtrlHandler(stop_at_once, TRUE);
    ULONGLONG began = GetTickCount64();
    MediaTrial trial = try_media_source(path, time_limit_ms);
    // Returns before the library is started in this process, so nothing can be left waiting inside
    // it.
    if (!trial.finished) return MediaStatus::timed_out;
    if (FAILED(trial.result)) return status_of_failure(trial.result, media.problem);
    // What the trial left of the limit: of 20000 ms, a trial of 1500 leaves 18500. If nothing is
    // left, create_source gets 0 and refuses.
    long long left = static_cast<long long>(time_limit_ms) - static_cast<long long>(GetTickCount64() - began);
    // Both results are kept, as close_media_source must balance the calls that succeeded and no
    // others.
    media.com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    media.started = MFStartup(MF_VERSION, MFSTARTUP_LITE);
    if (FAILED(media.started)) return status_of_failure(media.started, media.problem);
    return create_source(path, left > 0 ? static_cast<int>(left) : 0, media);
}

void close_media_source(MediaSource& media) {
    // The source is shut down before its references are dropped, and before the library itself
    // stops.
    if (media.source != nullptr) media.source->Shutdown();
    release(media.presentation);
    release(media.source);
    if (!creation_left_behind) {
        if (SUCCEEDED(media.started)) MFShutdown();
        SetConsoleCtrlHandler(stop_at_once, FALSE);
    }
    if (SUCCEEDED(media.com)) CoUninitialize();
    // Back to failure, so that a second close does not undo the same start twice.
    media.started = E_FAIL;
    media.com = E_FAIL;
}

// The caller owns the reader and must release it.
IMFSourceReader* create_source_reader(MediaSource& media) {
    IMFSourceReader* reader = nullptr;
    if (FAILED(MFCreateSourceReaderFromMediaSource(media.source, nullptr, &reader))) return nullptr;
    return reader;
}

// Halves go away from zero on both sides: 15000 gives 2 and -15000 gives -2, while 14999 gives 1.
LONGLONG media_milliseconds(LONGLONG value) {
    return value >= 0 ? (value + 5000) / 10000 : -((-value + 5000) / 10000);
}
