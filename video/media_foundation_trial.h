#pragma once
// A first opening of a film in a process of its own. Some cut files make Media
// Foundation wait forever (Wine's source waits for data that will not come), and
// a thread left waiting inside the library crashes the process when it ends; a
// process can be ended cleanly from outside.
#include <windows.h>

#include <string>

struct MediaTrial {
    bool finished;   // false: not opened within the limit, and the trial was ended
    HRESULT result;  // the opening's, when finished
};

// The program started again with the file's full name; the trial only opens the
// source and says how that went.
MediaTrial try_media_source(const std::wstring& path, int time_limit_ms);
