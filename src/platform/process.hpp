#pragma once
// Starting other programs without waiting for them. A program gets its arguments as an argv vector,
// never through a shell; it runs in a session of its own with only the standard descriptors inherited,
// and a detached thread collects its exit so that no zombie is left behind.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/result.hpp"

// Starts `program` with `args` (argv[1] onwards). A `program` without "/" is looked up on PATH.
// The child's id, or the system's description of why it could not be started (strerror).
Result<pid_t> start_program(const std::string& program, const std::vector<std::string>& args);

// Runs `program` with `args` to its end, its output discarded, and returns its exit status. A program
// still running after `limit` is killed, which is a failure; so is a start failure or death by a signal.
Result<int> run_program(const std::string& program, const std::vector<std::string>& args,
                        std::chrono::milliseconds limit);

// Hands `target` (an address or an absolute path) to the desktop's opener, xdg-open, as its one
// argument. A target beginning with "-" would read as an option and is refused.
Result<pid_t> open_with_desktop(const std::string& target);
