/*
 * Counts each untimed line but keeps only the first three numbers.
 */
#include "retime/pass_report.h"

void note_untimed_line(PassReport& report, long line_number) {
    if (report.untimed_lines < listed_untimed_lines) report.untimed_line_numbers[report.untimed_lines] = line_number;
    ++report.untimed_lines;
}
