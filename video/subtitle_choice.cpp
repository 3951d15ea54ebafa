/*
 * Decides which subtitle track a request takes, and which status to report when none can be taken.
 * take_track calls choose_track, which walks the list once: taken_by says whether a track
 * qualifies, better whether it beats the one held so far. Language requests go through
 * same_language, which shortens both codes with plain_code before comparing them. Nothing is kept
 * between calls, and the result is an index into the caller's list, good as long as that list is
 * unchanged.
 */
#include <cctype>
#include <iterator>
#include <string>

#include "video/subtitle_track.h"

namespace {

// The codes of one language: ISO 639-1, then ISO 639-2 (bibliographic, and terminology where it differs).
const char* const language_codes[][3] = {
    {"ar", "ara", ""},    {"bg", "bul", ""},    {"ca", "cat", ""},    {"cs", "cze", "ces"}, {"da", "dan", ""},
    {"de", "ger", "deu"}, {"el", "gre", "ell"}, {"en", "eng", ""},    {"es", "spa", ""},    {"et", "est", ""},
    {"fa", "per", "fas"}, {"fi", "fin", ""},    {"fr", "fre", "fra"}, {"he", "heb", ""},    {"hi", "hin", ""},
    {"hr", "hrv", ""},    {"hu", "hun", ""},    {"id", "ind", ""},    {"is", "ice", "isl"}, {"it", "ita", ""},
    {"ja", "jpn", ""},    {"ka", "geo", "kat"}, {"kk", "kaz", ""},    {"ko", "kor", ""},    {"lt", "lit", ""},
    {"lv", "lav", ""},    {"mk", "mac", "mkd"}, {"ms", "may", "msa"}, {"nl", "dut", "nld"}, {"no", "nor", ""},
    {"pl", "pol", ""},    {"pt", "por", ""},    {"ro", "rum", "ron"}, {"ru", "rus", ""},    {"sk", "slo", "slk"},
    {"sl", "slv", ""},    {"sq", "alb", "sqi"}, {"sr", "srp", ""},    {"sv", "swe", ""},    {"th", "tha", ""},
    {"tr", "tur", ""},    {"uk", "ukr", ""},    {"vi", "vie", ""},    {"zh", "chi", "zho"}, {"be", "bel", ""},
};

// Lower case, and a language tag's first part alone: "en-US" is "en".
std::string plain_code(const std::string& code) {
    std::string plain;
    for (char c : code) {
        if (c == '-' || c == '_') break;
        // tolower is undefined for negative values, which a plain char can hold for bytes above
        // 127.
        plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return plain;
}

// The row of the table a code is in, or -1.
int language_row(const std::string& code) {
    for (std::size_t row = 0; row < std::size(language_codes); ++row) {
        for (const char* known : language_codes[row]) {
            // Unused third columns are empty strings; without the first test an empty code would
            // match the first row, "ar".
            if (*known != '\0' && code == known) return static_cast<int>(row);
        }
    }
    return -1;
}

// The same code, or two codes of one language: "en", "eng"; "de", "ger", "deu".
bool same_language(const std::string& film, const std::string& asked) {
    std::string a = plain_code(film), b = plain_code(asked);
    if (a.empty() || b.empty()) return false;
    // Equal codes match before the table is asked, so a code it lacks, such as "xyz", still
    // matches itself.
    if (a == b) return true;
    int row = language_row(a);
    // Two codes the table lacks both give -1; testing row keeps them from passing as one language.
    return row >= 0 && row == language_row(b);
}

// True when a serves as a reference better than b.
bool better(const TrackInfo& a, const TrackInfo& b) {
    // The first difference decides, so the count of cues matters just between tracks alike in the
    // other three. A full tie is false both ways.
    if ((a.events > 0) != (b.events > 0)) return a.events > 0;
    if (a.forced != b.forced) return !a.forced;
    if (a.pictures != b.pictures) return !a.pictures;
    return a.events > b.events;
}

bool taken_by(const TrackInfo& track, const TrackChoice& choice) {
    switch (choice.pick) {
        case TrackPick::best: return track.readable;
        // A number takes its track even when unreadable, so take_track can answer track_not_read
        // instead of no_such_track.
        case TrackPick::number: return track.number == choice.number;
        case TrackPick::language: return track.readable && same_language(track.language, choice.language);
    }
    return false;
}

}  // namespace

MediaStatus take_track(const std::vector<TrackInfo>& tracks, const TrackChoice& choice, MediaStatus none, int& chosen) {
    chosen = tracks.empty() ? -1 : choose_track(tracks, choice);
    if (tracks.empty()) return none;
    if (chosen < 0) return choice.pick == TrackPick::best ? none : MediaStatus::no_such_track;
    const TrackInfo& track = tracks[static_cast<std::size_t>(chosen)];
    // better puts a track with cues first, so an empty best means that no readable track has cues.
    if (choice.pick == TrackPick::best && track.events == 0) {
        chosen = -1;
        return none;
    }
    return track.readable ? MediaStatus::found : MediaStatus::track_not_read;
}

int choose_track(const std::vector<TrackInfo>& tracks, const TrackChoice& choice) {
    int chosen = -1;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!taken_by(tracks[i], choice)) continue;
        // Only a strictly better track replaces the one held: with counts 0, 7, 7 the choice moves
        // from index 0 to 1 and stays there.
        if (chosen < 0 || better(tracks[i], tracks[static_cast<std::size_t>(chosen)])) chosen = static_cast<int>(i);
    }
    return chosen;
}
