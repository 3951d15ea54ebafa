/*
 * Opens FFmpeg's format and codec libraries by file name at run time and fills a table of function
 * pointers for each. The public load functions go through load_once, which runs load_library on
 * the first call and gives the same table, or the same null, from then on. A loaded library is not
 * closed again, so the pointers in its table stay valid for the life of the program.
 */
#include "video/libav_library.h"

#include <dlfcn.h>

namespace {

#define VAXLIM_STRINGIFY(x) #x
// The number passes through a second macro so that LIBAVFORMAT_VERSION_MAJOR becomes its value
// before # makes it text. The literals side by side then join: a major of 60 gives
// "libavformat.so.60".
#define VAXLIM_VERSIONED(name, major) name VAXLIM_STRINGIFY(major)

template <typename Function>
bool find_symbol(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The chain stops at the first name not found and leaves the later pointers null, so the table is
// fit for use only after true.
bool find_format_symbols(void* library, Libav& av) {
    return find_symbol(library, "av_log_set_level", av.log_set_level) && find_symbol(library, "av_malloc", av.malloc) &&
           find_symbol(library, "av_free", av.free) && find_symbol(library, "av_freep", av.freep) &&
           find_symbol(library, "av_rescale_q_rnd", av.rescale_q_rnd) &&
           find_symbol(library, "av_dict_get", av.dict_get) &&
           find_symbol(library, "avio_alloc_context", av.io_alloc_context) &&
           find_symbol(library, "avio_context_free", av.io_context_free) &&
           find_symbol(library, "avformat_alloc_context", av.alloc_context) &&
           find_symbol(library, "avformat_open_input", av.open_input) &&
           find_symbol(library, "avformat_find_stream_info", av.find_stream_info) &&
           find_symbol(library, "avformat_close_input", av.close_input) &&
           find_symbol(library, "av_read_frame", av.read_frame) &&
           find_symbol(library, "av_seek_frame", av.seek_frame) &&
           find_symbol(library, "av_packet_alloc", av.packet_alloc) &&
           find_symbol(library, "av_packet_free", av.packet_free) &&
           find_symbol(library, "av_packet_unref", av.packet_unref) &&
           find_symbol(library, "avcodec_descriptor_get", av.codec_descriptor);
}

bool find_codec_symbols(void* library, LibavCodec& codec) {
    return find_symbol(library, "avcodec_find_decoder", codec.find_decoder) &&
           find_symbol(library, "avcodec_alloc_context3", codec.alloc_context) &&
           find_symbol(library, "avcodec_parameters_to_context", codec.parameters_to_context) &&
           find_symbol(library, "avcodec_open2", codec.open) &&
           find_symbol(library, "avcodec_send_packet", codec.send_packet) &&
           find_symbol(library, "avcodec_receive_frame", codec.receive_frame) &&
           find_symbol(library, "avcodec_free_context", codec.free_context) &&
           find_symbol(library, "av_frame_alloc", codec.frame_alloc) &&
           find_symbol(library, "av_frame_free", codec.frame_free);
}

template <typename Functions>
bool load_library(const char* file_name, bool (*find)(void*, Functions&), Functions& functions) {
    // RTLD_NOW resolves the library's own needs here, so a broken installation fails at the load
    // and not at some later call.
    void* library = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
    return library != nullptr && find(library, functions);
}

// Opened once, on first need, by whichever thread comes first while the others wait;
// null when the library or one of its calls is missing.
template <typename Functions>
const Functions* load_once(const char* file_name, bool (*find)(void*, Functions&)) {
    // One table and one result per table type, whatever file name a later call passes. A failed
    // load is remembered too and not tried again.
    static Functions functions;
    static const bool loaded = load_library(file_name, find, functions);
    return loaded ? &functions : nullptr;
}

}  // namespace

const char* const libavformat_package = VAXLIM_VERSIONED("libavformat", LIBAVFORMAT_VERSION_MAJOR);
const char* const libavcodec_package = VAXLIM_VERSIONED("libavcodec", LIBAVCODEC_VERSION_MAJOR);

// The major version comes from the headers of the build: the program reads the library's structs
// directly, and their layout may change with it.
const Libav* load_libav() {
    return load_once<Libav>(VAXLIM_VERSIONED("libavformat.so.", LIBAVFORMAT_VERSION_MAJOR), find_format_symbols);
}

const LibavCodec* load_libavcodec() {
    return load_once<LibavCodec>(VAXLIM_VERSIONED("libavcodec.so.", LIBAVCODEC_VERSION_MAJOR), find_codec_symbols);
}
