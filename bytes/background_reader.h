#pragma once
#include <cstddef>
#include <pthread.h>

#include "bytes/byte_stream.h"

// Reads on a second thread while the pass works through what was read: asked
// for a room, it reads into it block after block, each read starting as soon
// as the last ends, until the room is full, the input ends, a read fails or
// comes short (a pipe's may: then it waits for no more). While no room is
// being read into, the source may be read on the caller's thread too. Where no
// thread can be started, nothing is asked for.
struct BackgroundReader {
    ByteReader source;
    bool thread_started = false;
    bool thread_failed = false;
    pthread_t thread;
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    // Under the lock.
    char* room = nullptr;
    std::size_t capacity = 0;
    std::size_t block = 0;
    std::size_t read = 0;  // bytes in the room so far
    bool reading = false;  // a room is being read into
    bool stop = false;     // asked to stop after the read under way
    long last = 1;         // the read that ended it: 0 the input's end, -1 a failure, else full or short
    bool stopping = false;
};

// The reader must stay where it is until finish_background_reader.
void start_background_reader(BackgroundReader& reader, ByteReader source);
// Starts reading into the room, block bytes at a time; the room must stay as
// it is until the reading is over. False when no thread runs: nothing is read.
bool ask_background_reads(BackgroundReader& reader, char* room, std::size_t capacity, std::size_t block);
// The bytes read into the room so far, once more than taken are or the reading
// is over; over tells which, last what ended it.
std::size_t take_background_reads(BackgroundReader& reader, std::size_t taken, bool& over, long& last);
// Stops a reading under way once its read ends, and ends the thread.
void finish_background_reader(BackgroundReader& reader);
