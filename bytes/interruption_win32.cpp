#include <windows.h>

#include "bytes/interruption.h"
#include "bytes/wide_text_win32.h"

namespace {

// The console runs the handler on a thread of its own; the name is made before it can look.
wchar_t* volatile watched = nullptr;

wchar_t* exchange_watched(wchar_t* name) {
    return static_cast<wchar_t*>(InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&watched), name));
}

// While the rename runs, the handler waits for it; once it is done, a stop is ignored.
volatile LONG holding = 0;
volatile LONG committed = 0;

BOOL WINAPI delete_and_stop(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: break;
        default: return FALSE;
    }
    while (InterlockedCompareExchange(&holding, 0, 0) != 0) Sleep(1);
    if (InterlockedCompareExchange(&committed, 0, 0) != 0) return TRUE;
    wchar_t* name = exchange_watched(nullptr);
    // Opened shared for delete: it goes when the exit closes the last handle.
    if (name != nullptr) DeleteFileW(name);
    // Not ExitProcess: its clean-up could wait forever on a lock another thread held when stopped.
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

void delete_on_interruption(const std::string& temporary) {
    static bool installed = false;
    std::wstring wide = wide_text(temporary);
    wchar_t* name = new wchar_t[wide.size() + 1];
    wide.copy(name, wide.size());
    name[wide.size()] = L'\0';
    delete[] exchange_watched(name);
    if (!installed) installed = SetConsoleCtrlHandler(delete_and_stop, TRUE) != 0;
}

void forget_on_interruption() {
    delete[] exchange_watched(nullptr);
}

void hold_interruptions() {
    InterlockedExchange(&holding, 1);
}

void release_interruptions(bool done) {
    if (done) InterlockedExchange(&committed, 1);
    InterlockedExchange(&holding, 0);
}

void end_run_now(int status) {
    wchar_t* name = exchange_watched(nullptr);
    if (name != nullptr) DeleteFileW(name);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    for (;;) Sleep(INFINITE);
}
