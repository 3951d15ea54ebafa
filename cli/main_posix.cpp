/*
 * Passes the arguments on to run unchanged and returns its status.
 */
#include "cli/run.h"

int main(int argument_count, char** arguments) {
    return run(argument_count, arguments);
}
