#include <string>
#include <vector>

#include "cli/run.h"
#include "bytes/wide_text_win32.h"

// The command line comes as UTF-16, so any name works whatever the ANSI code page.
int wmain(int argument_count, wchar_t** wide_arguments) {
    std::vector<std::string> texts;
    for (int i = 0; i < argument_count; ++i) texts.push_back(utf8_text(wide_arguments[i]));
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(&text[0]);
    arguments.push_back(nullptr);
    return run(argument_count, arguments.data());
}
