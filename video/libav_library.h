#pragma once
// FFmpeg's libraries, opened at run time: linked in, they and the hundred libraries
// behind them would slow every start of the program tenfold. Headers only at build time.
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
}

struct Libav {
    decltype(&av_log_set_level) log_set_level;
    decltype(&av_malloc) malloc;
    decltype(&av_free) free;
    decltype(&av_freep) freep;
    decltype(&av_rescale_q_rnd) rescale_q_rnd;
    decltype(&avio_alloc_context) io_alloc_context;
    decltype(&avio_context_free) io_context_free;
    decltype(&avformat_alloc_context) alloc_context;
    decltype(&avformat_open_input) open_input;
    decltype(&avformat_find_stream_info) find_stream_info;
    decltype(&avformat_close_input) close_input;
};

// Null when the library is not installed.
const Libav* load_libav();
