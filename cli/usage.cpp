/*
 * Prints the help page by page, and holds the window open at the end when the console is the
 * program's own.
 */
#include "cli/usage.h"

#include "cli/key_input.h"
#include "cli/messages.h"

// The index is not checked: it must lie from 0 to usage_page_count - 1.
const char* usage_page(int index) {
    const Text* const pages[usage_page_count] = {&usage_part_one, &usage_part_two};
    return words(*pages[index]);
}

void wait_with_prompt(Channel channel) {
    console_print_text(channel, words(key_prompt));
    // Without the flush the prompt could still sit in a buffer while the program waits.
    console_flush();
    wait_for_key();
}

// Only someone at a terminal can read the first page before pressing a key.
void show_usage(bool pauses) {
    for (int page = 0; page < usage_page_count; ++page) {
        if (page > 0 && pauses && channel_is_terminal(Channel::report)) {
            wait_with_prompt(Channel::report);
            console_print_raw(Channel::report, key_prompt_blank);
        }
        console_print_text(Channel::report, usage_page(page));
    }
    if (started_in_own_console()) wait_with_prompt(Channel::report);
    console_flush();
}
