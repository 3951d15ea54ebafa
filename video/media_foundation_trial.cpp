/*
 * Tries a film in a second copy of the program, so that a hang inside Media Foundation can be
 * ended by killing that copy. Both sides are here: try_media_source starts the program again with
 * a flag and the path on its command line, and in the copy a static initialiser finds the flag,
 * opens the source and ends the process with the HRESULT as its exit code. The parent waits up to
 * the limit and reads that code back.
 */
#include "video/media_foundation_trial.h"

#include <mfapi.h>
#include <mfidl.h>

#include "video/media_foundation.h"

namespace {

// The last quote opens the quoted path; try_media_source adds the closing one, which
// run_trial_if_asked insists on.
const wchar_t trial_flag[] = L" --vaxlim-media-foundation-trial \"";

HRESULT open_alone(const std::wstring& path) {
    HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HRESULT result = MFStartup(MF_VERSION, MFSTARTUP_LITE);
    if (FAILED(result)) return result;
    IMFSourceResolver* resolver = nullptr;
    IUnknown* object = nullptr;
    IMFMediaSource* source = nullptr;
    IMFPresentationDescriptor* presentation = nullptr;
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    result = MFCreateSourceResolver(&resolver);
    if (SUCCEEDED(result)) {
        result = resolver->CreateObjectFromURL(path.c_str(), MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ, nullptr,
                                               &type, &object);
    }
    if (SUCCEEDED(result)) result = object->QueryInterface(IID_PPV_ARGS(&source));
    if (SUCCEEDED(result)) result = source->CreatePresentationDescriptor(&presentation);
    // A media source must be shut down before it is released, and both must come before
    // MFShutdown.
    if (source != nullptr) source->Shutdown();
    release(presentation);
    release(source);
    release(object);
    release(resolver);
    MFShutdown();
    // S_FALSE, given when COM was already initialised on this thread, also counts as success and
    // needs its matching CoUninitialize.
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}

// Runs before main: a trial is the program started by try_media_source, and does nothing else.
bool run_trial_if_asked() {
    std::wstring line = GetCommandLineW();
    std::size_t flag = line.find(trial_flag);
    if (flag == std::wstring::npos || line.back() != L'"') return false;
    // The array's size includes the ending null, hence the - 1. A line that stops at the flag's
    // own quote gives from == line.size(), which is no trial.
    std::size_t from = flag + (sizeof trial_flag / sizeof trial_flag[0]) - 1;
    if (from >= line.size()) return false;
    HRESULT result = open_alone(line.substr(from, line.size() - 1 - from));
    // Not ExitProcess: nothing of the program has started, so nothing is left to clean up.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return true;
}

[[maybe_unused]] const bool trial_ran = run_trial_if_asked();

std::wstring own_program() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD size = GetModuleFileNameW(nullptr, &name[0], static_cast<DWORD>(name.size()));
        if (size == 0) return std::wstring();
        // A name that does not fit is cut and size equals the buffer's length, so only a smaller
        // size means a whole name; otherwise the buffer doubles, from 260 to 520 and on.
        if (size < name.size()) {
            name.resize(size);
            return name;
        }
        name.resize(name.size() * 2);
    }
}

// Ends with the program, whatever way that comes, so no trial outlives it.
HANDLE make_job() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// Counts as finished, so the caller sees an error and not a timeout. Call it straight after the
// failing call, before another one replaces the last error.
MediaTrial failed_to_start() {
    return MediaTrial{true, HRESULT_FROM_WIN32(GetLastError())};
}

}  // namespace

MediaTrial try_media_source(const std::wstring& path, int time_limit_ms) {
    std::wstring program = own_program();
    if (program.empty()) return failed_to_start();
    std::wstring line = L"\"" + program + L"\"" + trial_flag + path + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION trial = {};
    // Without a console, so Ctrl+C reaches only the program, and the job ends the trial.
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED | DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &trial)) {
        return failed_to_start();
    }
    HANDLE job = make_job();
    // The child is still suspended, so it joins the job before any of its code runs.
    if (job != nullptr) AssignProcessToJobObject(job, trial.hProcess);
    ResumeThread(trial.hThread);
    CloseHandle(trial.hThread);
    // A negative limit becomes 0, since -1 as a DWORD would be INFINITE.
    DWORD waited = WaitForSingleObject(trial.hProcess, static_cast<DWORD>(time_limit_ms < 0 ? 0 : time_limit_ms));
    MediaTrial outcome{waited == WAIT_OBJECT_0, E_FAIL};
    if (!outcome.finished) {
        TerminateProcess(trial.hProcess, static_cast<UINT>(E_ABORT));
        // TerminateProcess does not wait for the end; this does, so the child no longer holds the
        // film open on return.
        WaitForSingleObject(trial.hProcess, INFINITE);
    }
    DWORD code = static_cast<DWORD>(E_FAIL);
    if (outcome.finished && GetExitCodeProcess(trial.hProcess, &code)) outcome.result = static_cast<HRESULT>(code);
    CloseHandle(trial.hProcess);
    if (job != nullptr) CloseHandle(job);
    return outcome;
}
