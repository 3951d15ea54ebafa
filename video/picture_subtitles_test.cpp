/*
 * Checks the subtitle timing in two stages, then both together. The builders write packets byte by
 * byte, and the first test reads each with read_picture_packet. The second feeds ready-made
 * PicturePackets to take_picture_packet, so that the cue times are tested apart from the parsing.
 * The third passes built bytes through both calls, since telling a refresh needs the number read
 * from the packet and the display still open in PictureCues. Steps go in by time, and
 * finish_picture_cues comes last, as it moves the cues out.
 */
#include "video/picture_subtitles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A PGS presentation composition segment: the screen, then the state, the palette flag and the objects.
Bytes pgs_composition(unsigned char state, unsigned char palette_only, unsigned char objects,
                      unsigned char number = 1) {
    // Only the low byte of the size is written, so objects must be 30 at most (11 + 8 * 30 = 251).
    // The state, the palette flag and the object count fall at payload bytes 7, 8 and 10, where
    // read_pgs looks for them.
    Bytes segment = {0x16, 0, static_cast<unsigned char>(11 + 8 * objects), 0x02, 0xD0, 0x02, 0x40, 0x10, 0, number,
                     state, palette_only, 0, objects};
    const Bytes object = {0, 0, 0, 0, 0, 100, 1, 244};
    for (int i = 0; i < objects; ++i) segment = joined(segment, object);
    return segment;
}

const Bytes pgs_end = {0x80, 0, 0};
const Bytes pgs_window = {0x17, 0, 10, 1, 0, 0, 100, 1, 244, 0, 8, 0, 2};

// A VobSub unit with no picture data: a control sequence that starts the display at once and
// one that stops it after delay units of 1024/90000 s.
Bytes vobsub_unit(bool start, int stop_delay) {
    Bytes unit = {0, 0, 0, 4};
    // Where the stop sequence begins: 4 bytes of unit header, 4 of delay and next offset, the
    // start command if there is one, and the 0xFF that ends the commands. That is 10 with a start,
    // 9 without.
    std::size_t second = 4 + 4 + (start ? 1 : 0) + 1;
    // Without a stop, the sequence names its own offset, 4, as the next: read_vobsub ends its walk
    // when the next doesn't lie further on.
    unit.insert(unit.end(), {0, 0, 0, static_cast<unsigned char>(stop_delay >= 0 ? second : 4)});
    if (start) unit.push_back(0x01);
    unit.push_back(0xFF);
    if (stop_delay >= 0) {
        unit.insert(unit.end(), {static_cast<unsigned char>(stop_delay >> 8), static_cast<unsigned char>(stop_delay),
                                 0, static_cast<unsigned char>(second), 0x02, 0xFF});
    }
    unit[1] = static_cast<unsigned char>(unit.size());
    return unit;
}

// A DVB page composition of the given regions, its time-out in seconds.
// The version in the high four bits of version_state, the state in the next two (2: a new page).
Bytes dvb_page(unsigned char time_out, int regions, unsigned char version_state = 0x08) {
    // read_dvb tells a cleared page by this size alone: no region gives 2, and one gives 8, the
    // least it takes as a page shown.
    Bytes segment = {0x0F, 0x10, 0, 1, 0, static_cast<unsigned char>(2 + 6 * regions), time_out, version_state};
    for (int i = 0; i < regions; ++i) segment = joined(segment, Bytes{static_cast<unsigned char>(i), 0, 0, 100, 1, 244});
    return segment;
}

const Bytes dvb_display_definition = {0x0F, 0x14, 0, 1, 0, 5, 0, 2, 0xCF, 2, 0x3F};

}  // namespace

TEST(PicturePackets, TellWhatEachDoesToTheScreen) {
    struct Case {
        const char* what;
        PictureKind kind;
        Bytes data;
        PictureAction action;
        TimeValue shown_after;
        TimeValue ends_after;
    };
    // A stop alone gives its delay as shown_after, the moment of the clearing: (88 * 1024 + 45) /
    // 90 is 1001 in whole numbers. The PGS segment cut short states 11 bytes and has 2, so it is
    // not read.
    const Case cases[] = {
        {"PGS display set", PictureKind::pgs, joined(joined(pgs_composition(0x80, 0, 1), pgs_window), pgs_end),
         PictureAction::shows, 0, -1},
        {"PGS clearing set", PictureKind::pgs, joined(pgs_composition(0x00, 0, 0), pgs_end), PictureAction::clears, 0, -1},
        {"PGS palette update of what is shown", PictureKind::pgs, pgs_composition(0x00, 0x80, 1),
         PictureAction::nothing, 0, -1},
        {"PGS segment after the composition", PictureKind::pgs, pgs_window, PictureAction::nothing, 0, -1},
        {"PGS cut short", PictureKind::pgs, Bytes{0x16, 0, 11, 0x02, 0xD0}, PictureAction::nothing, 0, -1},
        // 206 units of 1024/90000 s are 2343.8 ms
        {"VobSub start and stop", PictureKind::vobsub, vobsub_unit(true, 206), PictureAction::shows, 0, 2344},
        {"VobSub start alone", PictureKind::vobsub, vobsub_unit(true, -1), PictureAction::shows, 0, -1},
        {"VobSub stop alone", PictureKind::vobsub, vobsub_unit(false, 88), PictureAction::clears, 1001, -1},
        {"VobSub cut short", PictureKind::vobsub, Bytes{0, 8, 0}, PictureAction::nothing, 0, -1},
        {"DVB page of a region", PictureKind::dvb, joined(dvb_display_definition, dvb_page(30, 1)),
         PictureAction::shows, 0, 30000},
        {"DVB page with its stream header", PictureKind::dvb, joined(Bytes{0x20, 0x00}, dvb_page(5, 2)),
         PictureAction::shows, 0, 5000},
        {"DVB page of no region", PictureKind::dvb, dvb_page(30, 0), PictureAction::clears, 0, -1},
        {"DVB without a page", PictureKind::dvb, dvb_display_definition, PictureAction::nothing, 0, -1},
    };
    for (const Case& c : cases) {
        PicturePacket packet = read_picture_packet(c.kind, c.data.data(), c.data.size());
        EXPECT_EQ(packet.action, c.action) << c.what;
        // The times of a packet that changes nothing are not compared: take_picture_packet returns
        // before it reads them.
        if (packet.action == PictureAction::nothing) continue;
        EXPECT_EQ(packet.shown_after, c.shown_after) << c.what;
        EXPECT_EQ(packet.ends_after, c.ends_after) << c.what;
    }
}

TEST(PictureCues, EndWhereTheyStateOrWhereTheNextPacketBegins) {
    // These leave refresh false and composition -1, so no step can count as a refresh and the
    // times alone decide.
    const PicturePacket shows{PictureAction::shows, 0, -1};
    const PicturePacket clears{PictureAction::clears, 0, -1};
    const PicturePacket nothing{PictureAction::nothing, 0, -1};
    const PicturePacket times_out{PictureAction::shows, 0, 5000};
    // Both times count from the packet's own: at 1000 it shows from 1040 to 3000, not to 3040.
    const PicturePacket starts_late{PictureAction::shows, 40, 2000};
    struct Step {
        PicturePacket packet;
        TimeValue at;
        TimeValue duration;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<EventTimes> cues;
    };
    // A stated end is cut by an earlier packet but not stretched to a later one: the time-out of
    // 5000 from 1000 ends at 3000 when cleared then, and at 6000 when the next display comes at
    // 10000. A duration of 500 under a delay of 900 would end at 1500, before the start at 1900,
    // so that cue lasts no time.
    const Case cases[] = {
        {"shown, then cleared", {{shows, 1000, 0}, {nothing, 1000, 0}, {clears, 3000, 0}}, {{1000, 3000}}},
        {"one display replaced by the next", {{shows, 1000, 0}, {shows, 2000, 0}, {clears, 2500, 0}},
         {{1000, 2000}, {2000, 2500}}},
        {"cleared before its time-out", {{times_out, 1000, 0}, {clears, 3000, 0}}, {{1000, 3000}}},
        {"timed out before the next", {{times_out, 1000, 0}, {shows, 10000, 0}, {clears, 11000, 0}},
         {{1000, 6000}, {10000, 11000}}},
        {"the packet's duration", {{shows, 1000, 500}, {shows, 4000, 0}, {clears, 4200, 0}},
         {{1000, 1500}, {4000, 4200}}},
        {"a start delay and a stop", {{starts_late, 1000, 0}, {starts_late, 9000, 0}}, {{1040, 3000}, {9040, 11000}}},
        {"a duration shorter than the start delay", {{PicturePacket{PictureAction::shows, 900, -1}, 1000, 500}},
         {{1900, 1900}}},
        {"a clearing with nothing shown", {{clears, 500, 0}, {shows, 1000, 0}, {clears, 2000, 0}}, {{1000, 2000}}},
        {"still shown at the end", {{shows, 1000, 0}}, {{1000, 1000}}},
    };
    for (const Case& c : cases) {
        PictureCues cues;
        for (const Step& step : c.steps) take_picture_packet(cues, step.packet, step.at, step.duration);
        std::vector<EventTimes> got = finish_picture_cues(cues);
        // ASSERT_EQ leaves the test on a mismatch, so the loop below can't index past the shorter
        // list.
        ASSERT_EQ(got.size(), c.cues.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].start, c.cues[i].start) << c.what << " " << i;
            EXPECT_EQ(got[i].end, c.cues[i].end) << c.what << " " << i;
        }
    }
}

TEST(PictureCues, ARefreshOfTheCompositionShownGoesOn) {
    struct Step {
        Bytes data;
        TimeValue at;
    };
    struct Case {
        const char* what;
        PictureKind kind;
        std::vector<Step> steps;
        std::vector<EventTimes> cues;
    };
    const Bytes pgs_clear = pgs_composition(0x00, 0, 0, 3);
    const Bytes dvb_clear = dvb_page(30, 0, 0x58);
    // A display goes on only if the packet is a refresh and its number is that of the display
    // still open. In the DVB pages 0x48, 0x44 and 0x40 are version 4 in states 2, 1 and 0, and
    // only state 1 is a refresh. After a clearing nothing is open, so the same PGS number at 2000
    // starts a second cue.
    const Case cases[] = {
        {"PGS acquisition point of the same composition", PictureKind::pgs,
         {{pgs_composition(0x80, 0, 1, 1), 1000}, {pgs_composition(0x40, 0, 1, 1), 2000}, {pgs_clear, 3000}},
         {{1000, 3000}}},
        {"PGS acquisition point of a new composition", PictureKind::pgs,
         {{pgs_composition(0x80, 0, 1, 1), 1000}, {pgs_composition(0x40, 0, 1, 2), 2000}, {pgs_clear, 3000}},
         {{1000, 2000}, {2000, 3000}}},
        {"PGS acquisition point after a clearing", PictureKind::pgs,
         {{pgs_composition(0x80, 0, 1, 1), 1000}, {pgs_composition(0x00, 0, 0, 1), 1500},
          {pgs_composition(0x40, 0, 1, 1), 2000}, {pgs_clear, 3000}},
         {{1000, 1500}, {2000, 3000}}},
        {"DVB acquisition point of the same version", PictureKind::dvb,
         {{dvb_page(30, 1, 0x48), 1000}, {dvb_page(30, 1, 0x44), 2000}, {dvb_clear, 3000}}, {{1000, 3000}}},
        {"DVB normal update of the same version", PictureKind::dvb,
         {{dvb_page(30, 1, 0x48), 1000}, {dvb_page(30, 1, 0x40), 2000}, {dvb_clear, 3000}},
         {{1000, 2000}, {2000, 3000}}},
    };
    for (const Case& c : cases) {
        PictureCues cues;
        for (const Step& step : c.steps) {
            // With a duration of 0 a PGS display waits for the next packet to end it. The DVB
            // time-out of 30 s would last to 31000, and the clearing at 3000 cuts it.
            take_picture_packet(cues, read_picture_packet(c.kind, step.data.data(), step.data.size()), step.at, 0);
        }
        std::vector<EventTimes> got = finish_picture_cues(cues);
        ASSERT_EQ(got.size(), c.cues.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].start, c.cues[i].start) << c.what << " " << i;
            EXPECT_EQ(got[i].end, c.cues[i].end) << c.what << " " << i;
        }
    }
}
