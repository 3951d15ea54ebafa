#pragma once

// Waits for one key press on the console, without echo and without Enter.
// With no console, takes one byte of standard input; its end counts as a key.
void wait_for_key();
