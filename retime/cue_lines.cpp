#include "retime/cue_lines.h"

#include <algorithm>
#include <cstring>

#include "bytes/mark_scan.h"

bool holds_arrow(const char* text, std::size_t length, bool broken_arrow) {
    const char* end = text + length;
    const char* at = text;
    while (end - at >= 3) {
        const char* dash = static_cast<const char*>(std::memchr(at, '-', static_cast<std::size_t>(end - at - 2)));
        if (dash == nullptr) return false;
        if (is_arrow_at(dash, 3, 0, broken_arrow)) return true;
        at = dash + 1;
    }
    return false;
}

void put_timing_line(Pass& pass, const Line& line, const TimingLine& split, CueTime start, CueTime end) {
    EventTimes times = move_event(pass, EventTimes{start.value, end.value}, EventTimes{largest_cue_time, largest_cue_time},
                                  millisecond_unit);
    start.value = times.start;
    end.value = times.end;
    LineEdit edit = start_line_edit(pass, line);
    write_cue_time(room_in_line(edit, split.start_at, split.start_length, cue_time_length(start)), start);
    write_cue_time(room_in_line(edit, split.end_at, split.end_length, cue_time_length(end)), end);
    put_edited_line(pass, edit, line.end);
}

namespace {

// Below this a share costs more to hand over than it saves.
const std::size_t least_share = 48 * 1024;

// Where a share may begin, from from on: the start of an empty line, as no cue
// goes on past one, whose second byte before is no digit. No share writes
// those bytes, and they are all that shares side by side both read. limit
// when there is none below it.
std::size_t share_start_after(const char* data, std::size_t from, std::size_t limit) {
    const LineMarks empty_lines{false, false, false, true};
    std::size_t at = find_stop_byte(data, from, limit);
    for (;;) {
        if (at >= limit || data[at] == end_of_text) return limit;
        at = after_line_end(data, at);
        if (at >= limit) return limit;
        std::size_t empty = find_mark(data, at, limit, empty_lines);
        if (empty == limit || data[empty] == end_of_text) return limit;
        if (!is_digit(data[empty - 2])) return empty;
        at = empty;
    }
}

struct ShareJob {
    CueShares* shares;
    char* data;
    MoveUsualCues move;
};

void move_share(void* context, int index) {
    ShareJob& job = *static_cast<ShareJob*>(context);
    CueShare& share = job.shares->shares[index];
    share.done = job.move(share.state, share.rule, share.report, job.data, share.from, share.to);
    share.lines = count_line_ends(job.data, share.from, share.done);
}

// The next share's start from from on, searching only where no search found none before.
std::size_t next_share_start(CueShares& shares, const ReadAhead& ahead, std::size_t from) {
    if (shares.searched != ahead.data || shares.no_start_limit != ahead.limit) {
        shares.searched = ahead.data;
        shares.no_start_limit = ahead.limit;
        shares.no_start_from = ahead.limit;
    }
    if (from >= shares.no_start_from) return ahead.limit;
    std::size_t start = share_start_after(ahead.data, from, shares.no_start_from);
    if (start < shares.no_start_from) return start;
    shares.no_start_from = from;
    return ahead.limit;
}

// The read bytes cut into as many shares as there are threads for, each moved at once.
void move_in_shares(CueShares& shares, const CueState& state, Pass& pass, MoveUsualCues move, const ReadAhead& ahead,
                    int count) {
    std::size_t length = ahead.limit - ahead.begin, from = ahead.begin;
    shares.count = 0;
    shares.next = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t to = ahead.limit;
        if (i + 1 < count) to = next_share_start(shares, ahead, std::max(from, ahead.begin + length / count * (i + 1)));
        CueShare& share = shares.shares[shares.count++];
        share.from = from;
        share.to = to;
        share.state = i == 0 ? state : CueState();
        share.rule = pass.rule;
        share.report = PassReport();
        if (to == ahead.limit) break;
        from = to;
    }
    ShareJob job{&shares, ahead.data, move};
    run_shares(pass.helpers, shares.count, move_share, &job);
}

// The read bytes from ahead's begin up to end go out as one run; lines is
// their count, or below zero when they are left to count.
void put_run(Pass& pass, ReadAhead& ahead, std::size_t end, long lines) {
    if (end == ahead.begin) return;
    Line run = lines < 0 ? hand_out_run(pass.pipe, ahead, end) : hand_out_lines(pass.pipe, ahead, end, lines);
    put_line(pass, run, LineEnd::none);
    ahead.begin = end;
}

}  // namespace

void put_usual_cues(CueShares& shares, CueState& state, Pass& pass, MoveUsualCues move) {
    ReadAhead ahead;
    if (!read_ahead(pass.pipe, ahead)) return;
    if (shares.next == shares.count) {
        int count = static_cast<int>((ahead.limit - ahead.begin) / least_share);
        if (count > 1) count = std::min(count, available_shares(pass.helpers, ahead.limit - ahead.begin));
        if (count <= 1) return put_run(pass, ahead, move(state, pass.rule, pass.report, ahead.data, ahead.begin, ahead.limit), -1);
        move_in_shares(shares, state, pass, move, ahead, count);
    }
    while (shares.next < shares.count) {
        CueShare& share = shares.shares[shares.next];
        if (ahead.begin < share.from) {  // the rest of a share that stopped
            std::size_t end = move(state, pass.rule, pass.report, ahead.data, ahead.begin, share.from);
            put_run(pass, ahead, end, -1);
            if (end < share.from) return;
        }
        put_run(pass, ahead, share.done, share.lines);
        state = share.state;
        pass.report.clamped_events += share.report.clamped_events;
        pass.report.emptied_events += share.report.emptied_events;
        ++shares.next;
        if (share.done < share.to) return;
    }
}
