#include <conio.h>
#include <windows.h>

#include "cli/key_input.h"

void wait_for_key() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) {
        _getch();
        return;
    }
    // No console: one byte of standard input, its end counting as the key.
    char key;
    DWORD got = 0;
    ReadFile(input, &key, 1, &got, nullptr);
}
