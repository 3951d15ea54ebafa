#include "cli/usage.h"

#include "cli/key_input.h"
#include "cli/messages.h"
#include "cli/options.h"

namespace {

// The options' forms in the usage line, in the table's order.
std::string option_forms() {
    std::string forms;
    for (int i = 0; i < option_count; ++i) {
        if (i > 0) forms += '|';
        forms += words(*option_table[i].form);
    }
    return forms;
}

}  // namespace

std::string usage_page(int index) {
    std::string page;
    if (index == 0) page = std::string(words(usage_head)) + option_forms() + words(usage_files);
    for (int i = 0; i < option_count; ++i) {
        if (option_table[i].usage_page == index) page += words(*option_table[i].usage);
    }
    if (index == usage_page_count - 1) page += words(usage_tail);
    return page;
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
        console_print_text(Channel::report, usage_page(page).c_str());
    }
    console_flush();
}
