/*
 * Finds the first stop byte by testing one byte at a time.
 */
#include "bytes/stop_byte_scan.h"

std::size_t find_stop_byte(const char* data, std::size_t from, std::size_t stop) {
    for (std::size_t i = from; i < stop; ++i) {
        if (is_stop_byte(data[i])) return i;
    }
    return stop;
}
