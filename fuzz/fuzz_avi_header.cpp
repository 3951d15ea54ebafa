// The AVI header reader over any bytes: an error or a running time, never a
// read outside the buffer (the sanitizer watches an exactly sized copy).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "video/avi_in_memory_test.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size]);
    if (size > 0) std::memcpy(copy.get(), data, size);
    std::int32_t milliseconds = -1;
    AviStatus status = read_avi_from_memory(copy.get(), size, milliseconds);
    if (status == AviStatus::found && milliseconds < 0) std::abort();
    return 0;
}
