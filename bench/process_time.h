#pragma once
// The processor time another process has taken, as /proc tells it.
#include <fstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace bench {

// User plus system time of a process, in seconds.
inline double ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 1; i <= 13 && stat >> field; ++i) {
    }
    long user = 0, system = 0;
    stat >> user >> system;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
