#pragma once
#include <cstddef>
#include <pthread.h>

#include "fileio/byte_stream.h"
#include "retime/byte_buffer.h"

// Writes to a slow sink (a file) on a second thread, so that the pass fills one
// block while the other is being written. Bytes reach the sink in order. Where
// no thread can be started, the blocks are written on the caller's thread.
struct BackgroundWriter {
    ByteWriter sink;
    ByteBuffer blocks[2];
    std::size_t used[2] = {0, 0};
    int filling = 0;  // the block the caller copies into
    bool thread_started = false;
    pthread_t thread;
    pthread_mutex_t lock;
    pthread_cond_t changed;
    // Under the lock.
    int handed = -1;  // the block waiting for or being written by the thread
    bool stopping = false;
    bool failed = false;
};

// The writer must stay where it is until finish_background_writer.
ByteWriter start_background_writer(BackgroundWriter& writer, ByteWriter sink, std::size_t block_size);
// Writes what is left and ends the thread. False when any write failed.
bool finish_background_writer(BackgroundWriter& writer);
