#include "retime/shift_rule.h"

namespace {

TimeValue constant_shift(const void* context, TimeValue) {
    return *static_cast<const TimeValue*>(context);
}

}  // namespace

ShiftRule constant_shift_rule(const TimeValue* shift) {
    return ShiftRule{constant_shift, shift};
}
