/*
 * Checks each form of the scan directly, since find_stop_byte would reach only the one it chose.
 * Both tests run every form this processor supports over texts that cross the 64-byte steps and
 * end in a shorter rest.
 */
#include "bytes/stop_byte_scan_x86.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Scan = std::size_t (*)(const char*, std::size_t, std::size_t);

struct Form {
    const char* name;
    Scan scan;
};

std::vector<Form> forms_here() {
    std::vector<Form> forms = {{"SSE2", find_stop_byte_sse2}};
    // Running the AVX2 form on a processor without it would end the test program with an illegal
    // instruction.
    if (has_avx2()) forms.push_back({"AVX2", find_stop_byte_avx2});
    return forms;
}

}  // namespace

TEST(FindStopByte, FindsEachStopByteAtEveryPlaceOfAWindow) {
    // Control bytes next to the stop bytes in value, and bytes above 0x7F, stop nothing.
    const std::string filler = std::string("ab\t\x19\x1B\x0B\x0C\x7F\x80\xFF", 10) + std::string(1, '\0');
    for (const Form& form : forms_here()) {
        for (char stop_byte : {'\n', '\r', '\x1A'}) {
            for (std::size_t place = 0; place < 200; ++place) {
                std::string text;
                while (text.size() < place) text += filler[text.size() % filler.size()];
                text += stop_byte;
                // More stop bytes follow the expected one, so a scan that gives a later hit fails.
                text += "\n\n";
                for (std::size_t from : {std::size_t{0}, place / 2, place}) {
                    EXPECT_EQ(form.scan(text.data(), from, text.size()), place)
                        << form.name << ", byte " << int{stop_byte} << " at " << place << " from " << from;
                }
                EXPECT_EQ(form.scan(text.data(), 0, place), place) << form.name << ": not past the stop given";
            }
        }
    }
}

TEST(FindStopByte, GivesTheStopWhenThereIsNone) {
    std::string text(300, 'x');
    for (const Form& form : forms_here()) {
        // 63, 64 and 65 lie around one whole step: no step, one with no rest, and one with a
        // single byte left.
        for (std::size_t size : {0, 1, 63, 64, 65, 128, 300}) {
            EXPECT_EQ(form.scan(text.data(), 0, size), size) << form.name << ", " << size << " bytes";
        }
    }
}
