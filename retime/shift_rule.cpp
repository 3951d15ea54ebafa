#include "retime/shift_rule.h"

namespace {

TimeValue constant_shift(void* context, TimeValue) {
    return *static_cast<TimeValue*>(context);
}

}  // namespace

ShiftRule constant_shift_rule(TimeValue* shift) {
    return ShiftRule{constant_shift, shift};
}
