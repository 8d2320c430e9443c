#pragma once
// Figures of this process from /proc/self/status, in KiB ("VmRSS:" for the
// resident memory now, "VmHWM:" for its peak); 0 when there is no such line.

#include <fstream>
#include <string>

inline long ProcessStatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = field;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

inline long ResidentKiB()
{
    return ProcessStatusKiB("VmRSS:");
}
