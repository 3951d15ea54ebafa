#include "retime/shift_rule.h"

#include <numeric>

namespace {

TimeValue constant_shift(void* context, TimeValue) {
    return *static_cast<TimeValue*>(context);
}

TimeValue no_shift(void*, TimeValue) {
    return 0;
}

}  // namespace

ShiftRule constant_shift_rule(TimeValue* shift) {
    return ShiftRule{constant_shift, shift};
}

ShiftRule frame_rate_rule(Fraction source, Fraction target) {
    // Both products stay below 10^18, inside 64 bits.
    std::int64_t numerator = source.numerator * target.denominator;
    std::int64_t denominator = source.denominator * target.numerator;
    std::int64_t common = std::gcd(numerator, denominator);
    // A pass that asks a scale rule for a shift gets none rather than a crash.
    return ShiftRule{no_shift, nullptr, RuleKind::scale, Fraction{numerator / common, denominator / common}};
}
