#include "video/picture_subtitles.h"

#include <algorithm>
#include <utility>

namespace {

unsigned read16(const unsigned char* data) {
    return static_cast<unsigned>(data[0]) << 8 | data[1];
}

// PGS: segments of a type byte and a 16-bit size. The presentation composition (0x16) says
// how many objects are shown; none clears the screen, and a palette update alone changes
// the colours of what is shown. The composition's number and state (0x40, an acquisition point)
// tell a refresh.
PicturePacket read_pgs(const unsigned char* data, std::size_t size) {
    PicturePacket packet;
    for (std::size_t at = 0; at + 3 <= size;) {
        unsigned type = data[at];
        std::size_t length = read16(data + at + 1);
        const unsigned char* payload = data + at + 3;
        if (at + 3 + length > size) break;
        if (type == 0x16 && length >= 11) {
            bool palette_only = (payload[8] & 0x80) != 0;
            unsigned objects = payload[10];
            if (objects == 0) packet.action = PictureAction::clears;
            else if (!palette_only) packet.action = PictureAction::shows;
            packet.composition = static_cast<int>(read16(payload + 5));
            packet.refresh = payload[7] == 0x40;
            return packet;
        }
        at += 3 + length;
    }
    return packet;
}

// VobSub: a subpicture unit, its size, the offset of its control sequences, then the
// sequences: each a delay (in units of 1024/90000 s), the next one's offset and its commands.
PicturePacket read_vobsub(const unsigned char* data, std::size_t size) {
    PicturePacket packet;
    if (size < 4) return packet;
    std::size_t at = read16(data + 2);
    bool started = false, stopped = false;
    for (int sequences = 0; sequences < 64 && at + 4 <= size; ++sequences) {
        TimeValue delay = static_cast<TimeValue>((read16(data + at) * 1024 + 45) / 90);
        std::size_t next = read16(data + at + 2);
        for (std::size_t command = at + 4; command < size && data[command] != 0xFF;) {
            switch (data[command]) {
                case 0x00:
                case 0x01:
                    if (!started) packet.shown_after = delay;
                    started = true;
                    command += 1;
                    break;
                case 0x02:
                    if (!stopped) packet.ends_after = delay;
                    stopped = true;
                    command += 1;
                    break;
                case 0x03:
                case 0x04: command += 3; break;
                case 0x05: command += 7; break;
                case 0x06: command += 5; break;
                default: command = size; break;  // a command not known: its length is not known either
            }
        }
        if (next <= at) break;
        at = next;
    }
    if (started) {
        packet.action = PictureAction::shows;
        if (packet.ends_after < packet.shown_after) packet.ends_after = -1;
    } else if (stopped) {
        // A unit that only stops: the screen is cleared after its delay.
        packet.action = PictureAction::clears;
        packet.shown_after = packet.ends_after;
        packet.ends_after = -1;
    }
    return packet;
}

// DVB: segments after a sync byte 0x0F, each a type, a page and a 16-bit size. The page
// composition (0x10) lists the regions shown, none for a cleared page, and a time-out in
// seconds past which the page is taken off; its version and state (1, an acquisition point)
// tell a refresh.
PicturePacket read_dvb(const unsigned char* data, std::size_t size) {
    PicturePacket packet;
    std::size_t at = size >= 2 && data[0] == 0x20 && data[1] == 0x00 ? 2 : 0;
    while (at + 6 <= size && data[at] == 0x0F) {
        unsigned type = data[at + 1];
        std::size_t length = read16(data + at + 4);
        const unsigned char* payload = data + at + 6;
        if (at + 6 + length > size) break;
        if (type == 0x10 && length >= 2) {
            bool regions = length >= 8;
            packet.action = regions ? PictureAction::shows : PictureAction::clears;
            packet.composition = payload[1] >> 4;
            packet.refresh = (payload[1] >> 2 & 3) == 1;
            if (regions && payload[0] > 0) packet.ends_after = static_cast<TimeValue>(payload[0]) * 1000;
            return packet;
        }
        at += 6 + length;
    }
    return packet;
}

// A display's own end stands unless the next packet comes sooner.
void end_open_display(PictureCues& cues, TimeValue at) {
    if (!cues.open) return;
    EventTimes& last = cues.cues.back();
    TimeValue next = std::max(last.start, at);
    last.end = last.end > last.start ? std::min(last.end, next) : next;
    cues.open = false;
}

}  // namespace

PicturePacket read_picture_packet(PictureKind kind, const unsigned char* data, std::size_t size) {
    switch (kind) {
        case PictureKind::pgs: return read_pgs(data, size);
        case PictureKind::vobsub: return read_vobsub(data, size);
        case PictureKind::dvb: return read_dvb(data, size);
    }
    return PicturePacket();
}

void take_picture_packet(PictureCues& cues, const PicturePacket& packet, TimeValue at, TimeValue duration) {
    if (packet.action == PictureAction::nothing) return;
    bool same = packet.refresh && cues.open && packet.composition == cues.composition;
    if (packet.action == PictureAction::shows && same) return;
    TimeValue start = at + packet.shown_after;
    end_open_display(cues, start);
    if (packet.action == PictureAction::clears) return;
    TimeValue end = packet.ends_after >= 0 ? at + packet.ends_after : duration > 0 ? at + duration : start;
    // A packet that lasts less than its own start delay states no end.
    cues.cues.push_back(EventTimes{start, std::max(start, end)});
    cues.open = true;
    cues.composition = packet.composition;
}

std::vector<EventTimes> finish_picture_cues(PictureCues& cues) {
    cues.open = false;
    return std::move(cues.cues);
}
