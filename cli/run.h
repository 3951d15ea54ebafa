#pragma once

// One whole run on the command line's arguments; the process exit status.
int run(int argument_count, char** arguments);
