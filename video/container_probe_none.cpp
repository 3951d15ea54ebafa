/*
 * Answers avi_only for every name, without opening the file.
 */
#include "video/container_probe.h"

VideoProbe probe_container_duration(const char*, int) {
    return VideoProbe{VideoStatus::avi_only, 0, FileProblem()};
}
