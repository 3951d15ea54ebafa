#pragma once
#include "cli/run_settings.h"

// The input names a folder: every subtitle file in it is worked on with the one
// option, side by side, into the output folder under its own name. The settings
// hold both folders and the request, not yet settled. The exit status, the worst of the files'.
int run_folder(RunSettings& settings);
