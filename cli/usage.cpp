#include "cli/usage.h"

#include "cli/console.h"
#include "cli/key_input.h"
#include "cli/messages.h"

void show_usage() {
    console_print_text(usage_part_one);
    console_print_raw(key_prompt);
    console_flush();
    wait_for_key();
    console_print_raw(key_prompt_blank);
    console_print_text(usage_part_two);
    console_flush();
}
