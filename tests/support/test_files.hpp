#pragma once
// Whole files read and written as bytes, for tests that prepare or inspect files on disk.
#include <filesystem>
#include <string>

// Writes `bytes` to `path`, creating its folder first.
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The bytes of `path`; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
