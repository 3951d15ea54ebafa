#pragma once
#include <vector>

#include "align/lines.h"
#include "timecode/time_code.h"

// How well a line moved by a shift meets the reference.
//
// Against a subtitle: the reference is cut at every start and end into disjoint
// pieces; a line of length l scores the sum over pieces of overlap / max(l,
// piece length), as alass scores a line against the reference's. Cutting keeps
// that at most 1, so an input scored against itself is best unmoved. Where
// lines run back to back (talks, dense dialogue), overlap hardly changes with
// the shift, so a line scores besides by how near its start lies to the
// reference lines' starts and its end to their ends, falling straight from
// edge_weight to none at edge_reach for each within reach: a translation
// splits its lines at the same pauses, often enough to pin the timing down.
//
// Against speech: by how near the moved start lies to where a span of speech
// begins, falling straight from 1 to none at speech_reach. A span holds several
// lines and runs on past them, but where speech begins again after a pause a
// line begins too.

constexpr Time speech_reach = 200;  // ms either side of a span's start
constexpr Time edge_reach = 150;    // ms either side of a reference line's start or end
constexpr double edge_weight = 0.5;

// Lines of the list that vote (with a duration), in order, each once where they start together.
Reference make_reference(const std::vector<EventTimes>& events, const std::vector<bool>& votes, bool speech);

// The first piece that ends after time.
std::size_t first_piece_after(const std::vector<Span>& pieces, Time time);
// The score of a line that votes, by the reference's kind; 0 for one that does not.
double line_value(const Reference& reference, const TimedLine& line, Time shift);
// The same for lines taken in order of start at one shift, each search going on from the last.
struct ScoreCursor {
    std::size_t piece = 0;
    std::size_t start = 0;
    std::size_t end = 0;  // ends come nearly in order: it moves both ways
};
double line_value_from(const Reference& reference, const TimedLine& line, Time shift, ScoreCursor& cursor);
// A cursor for lines from this one on: where the searches for it end.
ScoreCursor score_cursor(const Reference& reference, const TimedLine& line, Time shift);
double run_score(const std::vector<TimedLine>& lines, std::size_t first, std::size_t last, const Reference& reference,
                 Time shift);
// Close: a line that starts within reach of where a reference line (or speech)
// starts, or, against a subtitle, ends within reach of where one ends.
bool is_close(const Reference& reference, const TimedLine& line, Time shift);
