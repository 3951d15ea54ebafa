#pragma once
// The spoken fixtures for the tests: their sound, decoded at build time by the host's
// ffmpeg, and where the speech in them truly is.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "timecode/time_code.h"

inline std::string speech_fixture(const std::string& name) {
    return std::string(FIXTURES_FOLDER) + "/speech/" + name;
}

// Empty when the build had no ffmpeg to decode it.
inline std::vector<std::int16_t> fixture_sound(const std::string& name) {
    std::vector<std::int16_t> samples;
    std::FILE* file = std::fopen((std::string(SPEECH_SOUND_FOLDER) + "/" + name + ".s16").c_str(), "rb");
    if (file == nullptr) return samples;
    std::int16_t block[4096];
    std::size_t got;
    while ((got = std::fread(block, sizeof block[0], 4096, file)) > 0) samples.insert(samples.end(), block, block + got);
    std::fclose(file);
    return samples;
}

// The times of a SubRip file's timing lines, "hh:mm:ss,mmm --> hh:mm:ss,mmm".
inline std::vector<EventTimes> subrip_times(const std::string& name) {
    std::vector<EventTimes> times;
    std::FILE* file = std::fopen(speech_fixture(name).c_str(), "rb");
    if (file == nullptr) return times;
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        int h1, m1, s1, f1, h2, m2, s2, f2;
        if (std::sscanf(line, "%d:%d:%d,%d --> %d:%d:%d,%d", &h1, &m1, &s1, &f1, &h2, &m2, &s2, &f2) == 8) {
            times.push_back(EventTimes{((h1 * 60 + m1) * 60 + s1) * 1000 + f1, ((h2 * 60 + m2) * 60 + s2) * 1000 + f2});
        }
    }
    std::fclose(file);
    return times;
}
