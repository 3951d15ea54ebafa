#include "cli/usage.h"

#include "cli/console.h"
#include "cli/key_input.h"
#include "cli/messages.h"

namespace {

// Only someone at a terminal can read the first page before pressing a key.
void wait_between_pages() {
    if (!standard_output_is_terminal()) return;
    console_print_raw(key_prompt);
    console_flush();
    wait_for_key();
    console_print_raw(key_prompt_blank);
}

}  // namespace

const char* usage_page(int index) {
    const char* const pages[usage_page_count] = {usage_part_one, usage_part_two};
    return pages[index];
}

void show_usage() {
    for (int page = 0; page < usage_page_count; ++page) {
        if (page > 0) wait_between_pages();
        console_print_text(usage_page(page));
    }
    console_flush();
}
