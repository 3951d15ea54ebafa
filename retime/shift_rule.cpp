#include "retime/shift_rule.h"

#include <algorithm>
#include <numeric>

namespace {

TimeValue difference(const ShiftPoint& point) {
    return point.became - point.was;
}

// The first segment i with was[i] <= start <= was[i + 1], or -1. As the was
// times never go down, that is the one ending at the first point not before
// the start, or the first segment when the start is its first point.
int matching_segment(const ShiftTable& table, TimeValue start) {
    // Starts outside the points, as often many are, need no search.
    if (table.count < 2 || start < table.points[0].was || start > table.points[table.count - 1].was) return -1;
    const ShiftPoint* end = table.points + table.count;
    const ShiftPoint* next = std::lower_bound(table.points, end, start,
                                              [](const ShiftPoint& point, TimeValue time) { return point.was < time; });
    int i = next == table.points ? 0 : static_cast<int>(next - table.points) - 1;
    if (i + 1 >= table.count || table.points[i].was > start || start > table.points[i + 1].was) return -1;
    return i;
}

// The matching segment, remembered for the next start.
int searched_segment(ShiftRule& rule, TimeValue start) {
    int i = matching_segment(rule.table, start);
    if (i >= 0) rule.last_segment = i;
    return i;
}

// The same, trying the last start's segment first; inline, as it is nearly always that one.
inline int remembered_segment(ShiftRule& rule, TimeValue start) {
    const ShiftTable& table = rule.table;
    int last = rule.last_segment;
    // With was[i] < start <= was[i + 1], i is the segment the search finds.
    if (last + 1 < table.count && table.points[last].was < start && start <= table.points[last + 1].was) return last;
    return searched_segment(rule, start);
}

TimeValue hard_shift_in(const ShiftTable& table, int segment) {
    return segment < 0 ? 0 : difference(table.points[segment]);
}

// Between two points, along the straight line through them.
TimeValue soft_shift_in(const ShiftTable& table, int i, TimeValue start) {
    const ShiftPoint* points = table.points;
    double q = static_cast<double>(points[i + 1].became - points[i].became) * static_cast<double>(start - points[i].was);
    q = q / static_cast<double>(points[i + 1].was - points[i].was);
    q = q + points[i].became;
    q = q - start;
    return static_cast<TimeValue>(q);  // toward zero
}

// Outside the points, the nearest one's difference; false when the start lies between them.
bool soft_shift_outside(const ShiftTable& table, TimeValue start, TimeValue& shift) {
    int last = table.count - 1;
    if (table.count == 0) shift = 0;
    else if (start <= table.points[0].was) shift = difference(table.points[0]);
    else if (start >= table.points[last].was) shift = difference(table.points[last]);
    else return false;
    return true;
}

}  // namespace

ShiftRule constant_shift_rule(TimeValue shift) {
    ShiftRule rule;
    rule.shift = shift;
    return rule;
}

ShiftRule hard_table_rule(const ShiftTable& table) {
    ShiftRule rule;
    rule.kind = RuleKind::hard_table;
    rule.table = table;
    return rule;
}

ShiftRule soft_table_rule(const ShiftTable& table) {
    ShiftRule rule = hard_table_rule(table);
    rule.kind = RuleKind::soft_table;
    return rule;
}

ShiftRule frame_rate_rule(Fraction source, Fraction target) {
    // Both products stay below 10^18, inside 64 bits.
    std::int64_t numerator = source.numerator * target.denominator;
    std::int64_t denominator = source.denominator * target.numerator;
    std::int64_t common = std::gcd(numerator, denominator);
    ShiftRule rule;
    rule.kind = RuleKind::scale;
    rule.scale = Fraction{numerator / common, denominator / common};
    return rule;
}

ShiftRule scaled_table_rule(Fraction scale, const ShiftTable& table) {
    ShiftRule rule = hard_table_rule(table);
    rule.kind = RuleKind::scaled_table;
    rule.scale = scale;
    return rule;
}

namespace {

TimeValue rounded_to_unit(TimeValue value, TimeValue unit) {
    TimeValue half = unit / 2;
    return (value < 0 ? value - half : value + half) / unit * unit;
}

}  // namespace

ShiftRule rule_in_unit(const ShiftRule& rule, TimeValue unit) {
    ShiftRule rounded = rule;
    rounded.shift = rounded_to_unit(rule.shift, unit);
    for (int i = 0; i < rule.table.count; ++i) {
        rounded.table.points[i].was = rounded_to_unit(rule.table.points[i].was, unit);
        rounded.table.points[i].became = rounded_to_unit(rule.table.points[i].became, unit);
    }
    return rounded;
}

TimeValue table_shift(ShiftRule& rule, TimeValue start) {
    if (rule.kind != RuleKind::soft_table) return hard_shift_in(rule.table, remembered_segment(rule, start));
    TimeValue shift;
    if (soft_shift_outside(rule.table, start, shift)) return shift;
    return soft_shift_in(rule.table, remembered_segment(rule, start), start);
}
