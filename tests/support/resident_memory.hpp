#pragma once
// This process's resident memory as the kernel counts it (/proc/self/status), for the tests and
// benchmarks that look at what a piece of work takes at its peak.
#include <cstdint>

// "VmRSS:" now, in bytes.
uint64_t resident_bytes();
// "VmHWM:", the peak since the process started or since the last `restart_resident_peak`, in bytes.
uint64_t peak_resident_bytes();
// Starts a new peak window at the present resident size; returns that size.
uint64_t restart_resident_peak();
