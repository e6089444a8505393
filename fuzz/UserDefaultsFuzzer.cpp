// The user-defaults file: whatever the file holds, reading it must not crash, and
// the next change writes back every value found, readable or not, so reading and
// writing again leaves the same file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/UserDefaults.h"

namespace {

std::filesystem::path folder;

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    folder = std::filesystem::temp_directory_path() /
             ("velmora-fuzz-defaults-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "UserDefaults.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string marker = "\x01velmora.fuzz";
    std::string written;
    {
        UserDefaults defaults(file);
        defaults.setBool(marker, true);
        fuzz::require(defaults.synchronize(), "a change reaches the file");
        written = contents(file);
        const auto stored = nlohmann::json::parse(written, nullptr, false);
        fuzz::require(stored.is_object(), "the written file is a JSON object");
    }
    UserDefaults reread(file);
    fuzz::require(reread.boolValue(marker) == true, "a value written is read back");
    reread.removeObject(marker);
    reread.setBool(marker, true);
    fuzz::require(contents(file) == written, "reading and writing again changes nothing");
    return 0;
}
