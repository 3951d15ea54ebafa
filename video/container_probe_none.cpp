#include "video/container_probe.h"

ContainerProbe probe_container_duration(const char*) {
    return ContainerProbe{ContainerStatus::unsupported, 0, 0};
}
