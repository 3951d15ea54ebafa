#pragma once
// Times compared where a run may place them a little apart from the truth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

// Every time of the timing lines (SubRip, WebVTT: a fraction counts milliseconds) or event lines
// (SSA/ASS: hundredths), in milliseconds, in order.
inline std::vector<long> event_times(const std::string& text) {
    static const std::regex time("(\\d+):(\\d\\d):(\\d\\d)[.,](\\d{2,3})");
    std::vector<long> times;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        bool cue = line.find("-->") != std::string::npos;
        if (!cue && line.rfind("Dialogue:", 0) != 0) continue;
        for (std::sregex_iterator it(line.begin(), line.end(), time), done; it != done; ++it) {
            const std::smatch& m = *it;
            long fraction = std::stol(m[4]) * (cue ? 1 : 10);
            times.push_back(((std::stol(m[1]) * 60 + std::stol(m[2])) * 60 + std::stol(m[3])) * 1000 + fraction);
        }
    }
    return times;
}

// The output's times against the truth's, each within tolerance.
inline void expect_times_near(const std::string& output, const std::string& truth, long tolerance, const std::string& label) {
    std::vector<long> got = event_times(output), expected = event_times(truth);
    ASSERT_EQ(got.size(), expected.size()) << label;
    ASSERT_FALSE(got.empty()) << label;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_LE(std::labs(got[i] - expected[i]), tolerance) << label << ", time " << i;
    }
}

