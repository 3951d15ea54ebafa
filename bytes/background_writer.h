#pragma once
#include <cstddef>
#include <cstdint>
#include <pthread.h>

#include "bytes/byte_stream.h"
#include "bytes/byte_buffer.h"

// Writes to a slow sink (a file) on a second thread, so that the pass goes on
// while earlier bytes are written. Bytes come either copied into one of two
// blocks, or lent by the caller; they reach the sink in the order given. Where
// no thread can be started, they are written on the caller's thread.
struct WriteJob {
    const char* data;
    std::size_t size;
};

struct BackgroundWriter {
    static constexpr int most_jobs = 4;
    ByteWriter sink;
    std::size_t block_size = 0;
    std::size_t written_directly = 0;  // bytes written on the caller's thread before the blocks were needed
    ByteBuffer blocks[2];               // made when needed
    std::size_t used[2] = {0, 0};
    std::uint64_t block_ticket[2] = {0, 0};  // the last job made of each block
    int filling = 0;                          // the block the caller copies into
    bool thread_started = false;
    bool thread_refused = false;  // the writes stay on the caller's thread
    pthread_t thread;
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    // Under the lock. Job number n (from 1) is jobs[(n - 1) % most_jobs]; its ticket is n.
    WriteJob jobs[most_jobs];
    std::uint64_t submitted = 0;
    std::uint64_t completed = 0;
    bool stopping = false;
    bool failed = false;
};

// The writer must stay where it is until finish_background_writer.
ByteWriter start_background_writer(BackgroundWriter& writer, ByteWriter sink, std::size_t block_size);
// Writes what is left and ends the thread. False when any write failed.
bool finish_background_writer(BackgroundWriter& writer);
