#pragma once
#include <cstddef>
#include <pthread.h>

#include "bytes/byte_stream.h"

// Reads the next block on a second thread while the pass works through the
// last one, so that the pass waits on no read but the first of each buffer.
// One read at a time is asked for and then taken; while none is, the source
// may be read on the caller's thread too. Where no thread can be started,
// nothing is asked for.
struct BackgroundReader {
    ByteReader source;
    bool thread_started = false;
    bool thread_failed = false;
    pthread_t thread;
    pthread_mutex_t lock;
    pthread_cond_t changed;
    // Under the lock.
    char* buffer = nullptr;
    std::size_t capacity = 0;
    bool asked = false;
    bool done = false;  // the asked read is over
    long got = 0;
    bool stopping = false;
};

// The reader must stay where it is until finish_background_reader.
void start_background_reader(BackgroundReader& reader, ByteReader source);
// Starts a read of up to capacity bytes into buffer, which must stay as it is
// until the read is taken; the thread starts with the first. False when no
// thread runs: nothing was asked.
bool ask_background_read(BackgroundReader& reader, char* buffer, std::size_t capacity);
// What the asked read got, as ByteReader::read gives it, once it is over.
long take_background_read(BackgroundReader& reader);
// Takes a read still asked for, and ends the thread.
void finish_background_reader(BackgroundReader& reader);
