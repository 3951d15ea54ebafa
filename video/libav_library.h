#pragma once
// FFmpeg's libraries, opened at run time: linked in, they and the hundred libraries
// behind them would slow every start of the program tenfold. Headers only at build time.
// Each library is opened on its own, so a missing decoder leaves the other readers working.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
}

struct Libav {
    decltype(&av_log_set_level) log_set_level;
    decltype(&av_malloc) malloc;
    decltype(&av_free) free;
    decltype(&av_freep) freep;
    decltype(&av_rescale_q_rnd) rescale_q_rnd;
    decltype(&av_dict_get) dict_get;
    decltype(&avio_alloc_context) io_alloc_context;
    decltype(&avio_context_free) io_context_free;
    decltype(&avformat_alloc_context) alloc_context;
    decltype(&avformat_open_input) open_input;
    decltype(&avformat_find_stream_info) find_stream_info;
    decltype(&avformat_close_input) close_input;
    decltype(&av_read_frame) read_frame;
    decltype(&av_seek_frame) seek_frame;
    decltype(&av_packet_alloc) packet_alloc;
    decltype(&av_packet_free) packet_free;
    decltype(&av_packet_unref) packet_unref;
    decltype(&avcodec_descriptor_get) codec_descriptor;  // libavformat stands on libavcodec's tables
};

struct LibavCodec {
    decltype(&avcodec_find_decoder) find_decoder;
    decltype(&avcodec_alloc_context3) alloc_context;
    decltype(&avcodec_parameters_to_context) parameters_to_context;
    decltype(&avcodec_open2) open;
    decltype(&avcodec_send_packet) send_packet;
    decltype(&avcodec_receive_frame) receive_frame;
    decltype(&avcodec_free_context) free_context;
    decltype(&av_frame_alloc) frame_alloc;
    decltype(&av_frame_free) frame_free;
};

// Each is null when its library is not installed; the Debian package to install then.
const Libav* load_libav();
const LibavCodec* load_libavcodec();
extern const char* const libavformat_package;
extern const char* const libavcodec_package;
