#include "video/container_probe.h"

ContainerProbe probe_container_duration(const char*) {
    return ContainerProbe{VideoProbe{VideoStatus::avi_only, 0, FileProblem()}, 0};
}
