/*
 * Sets up and closes the state that a format's pass runs on, and rewrites lines whose times
 * change. A line edit starts on the read bytes themselves and moves to the pass's scratch buffer
 * at the first time that changes length; put_edited_line then writes from whichever holds the
 * result.
 */
#include "retime/pass.h"

#include "bytes/text_encoding.h"

void open_pass(Pass& pass, const PassJob& job) {
    open_line_pipe(pass.pipe, job.input, job.listing != nullptr ? discarding_writer() : job.output);
    pass.rule = job.listing != nullptr ? ShiftRule() : job.rule;
    pass.listing = job.listing;
    prepare_pass_helpers(pass.helpers, job.helpers < 0 ? machine_pass_helpers() : job.helpers, job.helpers < 0);
}

PassReport close_pass(Pass& pass) {
    stop_pass_helpers(pass.helpers);
    pass.report.status = close_line_pipe(pass.pipe);
    return pass.report;
}

void put_mark_apart(Pass& pass, Line& line) {
    Line text = line_past_mark(line);
    // Same start means no mark was skipped, so the line stays whole.
    if (text.text == line.text) return;
    put_line(pass, Line{line.text, static_cast<std::size_t>(text.text - line.text), LineEnd::none}, LineEnd::none);
    line = text;
}

void list_event(Pass& pass, EventTimes times) {
    pass.listing->push_back(ListedEvent{line_number(pass.pipe), times});
}

LineEdit start_line_edit(Pass& pass, const Line& line) {
    LineEdit edit;
    edit.line = line;
    edit.scratch = &pass.scratch;
    return edit;
}

// Calls must go left to right, and the room must be filled before the next call, since growing
// scratch may move it. For 95 to 105 in "[95][99]a", scratch takes "[" and three bytes of room,
// and copied becomes 3; the next call first brings over "][".
char* room_in_line(LineEdit& edit, std::size_t at, std::size_t length, std::size_t new_length) {
    if (!edit.in_scratch && new_length == length) return edit.line.text + at;
    std::vector<char>& scratch = *edit.scratch;
    if (!edit.in_scratch) {
        scratch.clear();
        edit.in_scratch = true;
    }
    scratch.insert(scratch.end(), edit.line.text + edit.copied, edit.line.text + at);
    edit.copied = at + length;
    scratch.resize(scratch.size() + new_length);
    return scratch.data() + scratch.size() - new_length;
}

void put_edited_line(Pass& pass, LineEdit& edit, LineEnd end) {
    if (!edit.in_scratch) return put_line(pass, edit.line, end);
    std::vector<char>& scratch = *edit.scratch;
    scratch.insert(scratch.end(), edit.line.text + edit.copied, edit.line.text + edit.line.length);
    put_text_line(pass.pipe.output, scratch.data(), scratch.size(), end);
}
