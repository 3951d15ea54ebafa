/*
 * Goes through the lines once, keeping for each shift the best score of a path that ends on it,
 * and notes which shift each change came from. The last line's best shift is then followed back
 * through those notes, giving one index into shifts per line. Where there are lines, shifts must
 * not be empty.
 */
#include "align/programming.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "align/scores.h"

namespace {

// Marks "no change" in came_from, so a shift's index must stay below it.
constexpr std::uint16_t stayed = 0xffff;

}  // namespace

std::vector<int> best_path(const std::vector<TimedLine>& lines, const Reference& reference, const std::vector<Time>& shifts,
                           double penalty) {
    const std::size_t n = lines.size(), count = shifts.size();
    // The shifts in rising order: the ones a line may leave for shift c are a prefix.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&shifts](std::size_t a, std::size_t b) { return shifts[a] < shifts[b]; });
    std::vector<double> value(count, 0), before(count);
    std::vector<std::uint16_t> came_from(n * count, stayed);
    std::vector<ScoreCursor> cursors(count);
    for (std::size_t i = 0; i < n; ++i) {
        before = value;
        bool may_change = i > 0 && lines[i].span.start != lines[i - 1].span.start;
        Time gap = i > 0 ? lines[i].span.start - lines[i - 1].span.start : 0;
        std::size_t prefix = 0, best_source = order[0];
        double best_before = -1e300;
        for (std::size_t o = 0; o < count; ++o) {
            std::size_t c = order[o];
            // With a gap of 5000, shift 0 can be reached from 5000 but not from 5001. The prefix
            // only grows as shifts[c] rises, so one pass serves all shifts of a line.
            while (prefix < count && shifts[order[prefix]] <= shifts[c] + gap) {
                if (before[order[prefix]] > best_before) best_before = before[order[prefix]], best_source = order[prefix];
                ++prefix;
            }
            if (may_change && best_source != c && best_before - penalty > value[c]) {
                value[c] = best_before - penalty;
                came_from[i * count + c] = static_cast<std::uint16_t>(best_source);
            }
            // Such a line scores nothing, yet the change above still applies to it.
            if (!lines[i].votes) continue;
            value[c] += line_value_from(reference, lines[i], shifts[c], cursors[c]);
        }
    }
    std::vector<int> path(n);
    std::size_t c = static_cast<std::size_t>(std::max_element(value.begin(), value.end()) - value.begin());
    for (std::size_t i = n; i-- > 0;) {
        path[i] = static_cast<int>(c);
        // The entry names the shift of the line before, so it is followed only once path[i] is
        // set.
        if (came_from[i * count + c] != stayed) c = came_from[i * count + c];
    }
    return path;
}
