#pragma once

// The two pages of help, with a key press between them when a terminal shows them.
void show_usage();
