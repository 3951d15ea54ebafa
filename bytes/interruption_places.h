#pragma once

// What a stop shares on both platforms, for the platform's own handler: each watching
// thread's place among the watched names, the flag a stop raises before it waits for
// the files being made, and whether stops go on after a commit.

// This thread's place, taken when it holds none; -1 when every place is taken.
int watched_place_of_this_thread();
// The place this thread holds, or -1.
int held_watched_place();
// This thread's place given back, its name already let go.
void give_back_watched_place();

// Raised by a stop: no file begins to be made from then on. Safe in a handler.
void raise_stop_flag();
// A file is being made and not yet watched: a stop waits. Safe in a handler.
bool files_being_made();

bool stops_go_on_after_commits();
