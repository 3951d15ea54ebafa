#include <windows.h>

#include <atomic>

#include "bytes/interruption.h"
#include "bytes/interruption_places.h"
#include "bytes/wide_text_win32.h"

namespace {

// The console runs the handler on a thread of its own; the names are made before it can look.
wchar_t* volatile watched[most_watched_threads];

wchar_t* exchange_watched(int index, wchar_t* name) {
    return static_cast<wchar_t*>(InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&watched[index]), name));
}

// While a rename runs, the handler waits for it; once one is done, a stop is ignored
// unless the run goes on to other files.
std::atomic<int> holding{0};
std::atomic<bool> committed{false};

// Opened shared for delete: each goes when the exit closes the last handle.
void delete_watched_names() {
    for (int i = 0; i < most_watched_threads; ++i) {
        wchar_t* name = exchange_watched(i, nullptr);
        if (name != nullptr) DeleteFileW(name);
    }
}

BOOL WINAPI delete_and_stop(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: break;
        default: return FALSE;
    }
    while (holding > 0) Sleep(1);
    if (committed) return TRUE;
    delete_watched_files();
    // Not ExitProcess: its clean-up could wait forever on a lock another thread held when stopped.
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

void delete_watched_files() {
    raise_stop_flag();
    while (files_being_made() || holding > 0) YieldProcessor();
    delete_watched_names();
}

void delete_on_interruption(const std::string& temporary) {
    static std::atomic<bool> installed{false};
    int index = watched_place_of_this_thread();
    if (index < 0) return;
    std::wstring wide = wide_text(temporary);
    wchar_t* name = new wchar_t[wide.size() + 1];
    wide.copy(name, wide.size());
    name[wide.size()] = L'\0';
    delete[] exchange_watched(index, name);
    if (!installed.exchange(true)) SetConsoleCtrlHandler(delete_and_stop, TRUE);
}

void forget_on_interruption() {
    int index = held_watched_place();
    if (index < 0) return;
    delete[] exchange_watched(index, nullptr);
    give_back_watched_place();
}

void hold_interruptions() {
    ++holding;
}

void release_interruptions(bool done) {
    if (done && !stops_go_on_after_commits()) committed = true;
    --holding;
}

// Without waiting: the thread that fails may be the one making a file.
void end_run_now(int status) {
    delete_watched_names();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    for (;;) Sleep(INFINITE);
}
