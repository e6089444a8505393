#pragma once

#include <filesystem>
#include <string>

// Every test process runs in a home folder of its own (see TestMain.cpp), so
// tests never see the developer's files nor each other's.
namespace TestSupport {

std::filesystem::path home();
std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);

}  // namespace TestSupport
