// The picture subtitles' packet reader over any bytes: the first byte picks PGS, VobSub or DVB.
// Never a read outside the packet (the sanitizer watches an exactly sized copy), a display never
// ends before it is shown, and the displays taken from a run of packets never end before they start.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "video/picture_subtitles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    PictureKind kind = data[0] % 3 == 0 ? PictureKind::pgs : data[0] % 3 == 1 ? PictureKind::vobsub : PictureKind::dvb;
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size - 1]);
    if (size > 1) std::memcpy(copy.get(), data + 1, size - 1);
    PicturePacket packet = read_picture_packet(kind, copy.get(), size - 1);
    if (packet.shown_after < 0) std::abort();
    if (packet.action == PictureAction::shows && packet.ends_after >= 0 && packet.ends_after < packet.shown_after) {
        std::abort();
    }
    // The same packet again and again, a second apart, with and without a duration.
    PictureCues cues;
    for (int i = 0; i < 4; ++i) take_picture_packet(cues, packet, 1000 * i, i % 2 == 0 ? 0 : 300);
    for (const EventTimes& cue : finish_picture_cues(cues)) {
        if (cue.end < cue.start) std::abort();
    }
    return 0;
}
