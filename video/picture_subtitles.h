#pragma once
#include <cstddef>
#include <vector>

#include "timecode/time_code.h"

// The display times of picture subtitles (Blu-ray PGS, DVD VobSub, DVB), read from their
// packets' control data alone: no picture is decoded and no text is recognised.

enum class PictureKind { pgs, vobsub, dvb };

// What one packet does to the screen. A display set split over several packets (PGS
// straight from a stream) has its composition in the first; the rest change nothing.
enum class PictureAction { nothing, shows, clears };

struct PicturePacket {
    PictureAction action = PictureAction::nothing;
    TimeValue shown_after = 0;  // milliseconds past the packet's time (a VobSub start delay)
    TimeValue ends_after = -1;  // where the packet itself ends the display (VobSub stop, DVB time-out), or -1
    // A refresh (PGS and DVB acquisition points, sent again for a player that tunes in) of the
    // composition of this number shows nothing new: the display goes on.
    bool refresh = false;
    int composition = -1;
};

PicturePacket read_picture_packet(PictureKind kind, const unsigned char* data, std::size_t size);

// Displays as they come: one ends where it says, or where the next display or clearing
// begins, or after the packet's duration.
struct PictureCues {
    std::vector<EventTimes> cues;
    bool open = false;  // the last display has no end yet
    int composition = -1;  // the open display's
};

// at: the packet's time; duration: the container's, or 0 when it states none.
void take_picture_packet(PictureCues& cues, const PicturePacket& packet, TimeValue at, TimeValue duration);
// A display with no end of its own still open at the end of the stream lasts no time.
// The cues are handed over: `cues` holds none after.
std::vector<EventTimes> finish_picture_cues(PictureCues& cues);
