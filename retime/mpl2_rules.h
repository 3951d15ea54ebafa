#pragma once
#include "retime/format_table.h"
#include "retime/pass.h"

// MPL2: "[start][end]text", both times in tenths of a second, move by the rule;
// every other byte, line ends included, stays.
PassReport mpl2_pass(const PassJob& job);

constexpr TimeValue tenth_unit = 100;
constexpr TimeValue largest_mpl2_time = 2147483600;  // 596:31:23.6, what a time value holds in whole tenths
