#pragma once
#include <string>

#include "cli/console.h"

// The help, page by page, in UTF-8, in the chosen language: each option's lines
// on the page its record names.
constexpr int usage_page_count = 2;
std::string usage_page(int index);

// The two pages of help. With pauses, a key press between them when a terminal
// shows them (the run waits once more at its end in a console of its own).
void show_usage(bool pauses);

// The key prompt on the channel, then the wait for a key.
void wait_with_prompt(Channel channel);
