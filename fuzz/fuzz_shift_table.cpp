// The table loader: an error, or a table whose was values never go down; the
// soft shift of any start lies between the smallest and largest difference,
// and the hard shift is one of the differences or 0.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "retime/shift_rule.h"
#include "retime/shift_table.h"
#include "tests/memory_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    TimeValue start;
    std::memcpy(&start, data, sizeof start);
    MemorySource source;
    source.data.assign(reinterpret_cast<const char*>(data) + 4, size - 4);
    source.chunk = 1 + data[0] % 64;
    TableLoad load = read_shift_table(memory_reader(source));
    if (load.status != TableStatus::loaded) return 0;
    const ShiftTable& table = load.table;
    if (table.count < 0 || table.count > most_table_lines) std::abort();
    if (table.count == 0) return 0;
    TimeValue lowest = table.points[0].became - table.points[0].was, highest = lowest;
    for (int i = 0; i < table.count; ++i) {
        TimeValue difference = table.points[i].became - table.points[i].was;
        lowest = std::min(lowest, difference);
        highest = std::max(highest, difference);
        if (i > 0 && table.points[i].was < table.points[i - 1].was) std::abort();
    }
    start = static_cast<TimeValue>(static_cast<std::uint32_t>(start) % 36000000);
    // The line between two points runs between their differences, and the
    // bounds are whole numbers, so truncation toward zero stays inside them.
    ShiftRule soft_rule = soft_table_rule(table);
    TimeValue soft = shift_for_start(soft_rule, start);
    if (soft < lowest || soft > highest) std::abort();
    ShiftRule hard_rule = hard_table_rule(table);
    TimeValue hard = shift_for_start(hard_rule, start);
    bool known = hard == 0;
    for (int i = 0; i < table.count; ++i) known = known || hard == table.points[i].became - table.points[i].was;
    if (!known) std::abort();
    return 0;
}
