#pragma once

// The two pages of help, with a key press between them.
void show_usage();
