#pragma once

// The process's memory as the kernel counts it (/proc/self/status), for the tests and
// benchmarks that hold a path to a memory aim.
namespace PeakMemory {

// Starts a new peak: the high-water mark (VmHWM) is set to what is resident now. False
// where the kernel does not let it be set.
bool reset();
// The resident set now (VmRSS) and its peak since the last reset (VmHWM), in kB; -1 when
// they cannot be read.
long long residentKilobytes();
long long peakKilobytes();

}  // namespace PeakMemory
