#include "PeakMemory.h"

#include <fstream>
#include <string>

namespace {

long long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long long value = -1;
    while (status >> key) {
        if (key == field + ":" && status >> value) return value;
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

}  // namespace

namespace PeakMemory {

bool reset() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

long long residentKilobytes() {
    return statusKilobytes("VmRSS");
}

long long peakKilobytes() {
    return statusKilobytes("VmHWM");
}

}  // namespace PeakMemory
