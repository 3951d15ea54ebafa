#include "video/libav_library.h"

#include <dlfcn.h>

namespace {

#define VAXLIM_STRINGIFY(x) #x
#define VAXLIM_SONAME(major) "libavformat.so." VAXLIM_STRINGIFY(major)

template <typename Function>
bool find_symbol(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const Libav* load_libav() {
    static Libav libav;
    static bool tried = false, loaded = false;
    if (tried) return loaded ? &libav : nullptr;
    tried = true;
    void* library = dlopen(VAXLIM_SONAME(LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    loaded = library != nullptr && find_symbol(library, "av_log_set_level", libav.log_set_level) &&
             find_symbol(library, "av_malloc", libav.malloc) && find_symbol(library, "av_free", libav.free) &&
             find_symbol(library, "av_freep", libav.freep) &&
             find_symbol(library, "av_rescale_q_rnd", libav.rescale_q_rnd) &&
             find_symbol(library, "avio_alloc_context", libav.io_alloc_context) &&
             find_symbol(library, "avio_context_free", libav.io_context_free) &&
             find_symbol(library, "avformat_alloc_context", libav.alloc_context) &&
             find_symbol(library, "avformat_open_input", libav.open_input) &&
             find_symbol(library, "avformat_find_stream_info", libav.find_stream_info) &&
             find_symbol(library, "avformat_close_input", libav.close_input);
    return loaded ? &libav : nullptr;
}
