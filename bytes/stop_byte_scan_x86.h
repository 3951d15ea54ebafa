#pragma once
#include <cstddef>

// The two forms find_stop_byte chooses from, named for the tests.
std::size_t find_stop_byte_sse2(const char* data, std::size_t from, std::size_t stop);
std::size_t find_stop_byte_avx2(const char* data, std::size_t from, std::size_t stop);
bool has_avx2();
