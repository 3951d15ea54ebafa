#pragma once
#include <string>
#include <vector>

#include "retime/subtitle_format.h"

// Which of a file's events vote in the alignment. Lines that have no
// counterpart in another subtitle of the same film, or no speech of their own,
// must not decide where a block of lines belongs: sound notes ([music], ♪ a song
// ♪), empty cues, and in a script Comment lines and signs and karaoke (an
// override tag \pos, \move or \k, or a style named for them). They are still
// moved with their neighbours.
//
// The text is the file as stored, UTF-8 or another encoding that keeps ASCII;
// each event is found by the number of the line that holds its times. Events
// of a UTF-16 file all vote.
std::vector<bool> voting_events(const std::string& text, SubtitleFormat format, const std::vector<ListedEvent>& events);

// One cue's or event's text: whether it is a sound note or a song, with no words of its own to be spoken.
bool is_sound_note(const std::string& text);
