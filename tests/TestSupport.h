#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Every test process runs in a home folder of its own (see TestMain.cpp), so
// tests never see the developer's files nor each other's.
namespace TestSupport {

std::filesystem::path home();
std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);
// The null-ended list of pointers into `words` that posix_spawn takes as its arguments or
// environment; `words` must outlive it.
std::vector<char*> spawnList(std::vector<std::string>& words);

}  // namespace TestSupport
