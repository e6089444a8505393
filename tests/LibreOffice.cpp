#include "LibreOffice.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

bool LibreOffice::installed() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

namespace {

bool converted(const std::vector<std::filesystem::path>& books, const std::filesystem::path& out,
               const std::filesystem::path& home, const std::string& format) {
    const std::filesystem::path profile = home / "profile";
    TestSupport::writeFile(profile / "user" / "registrymodifications.xcu",
                           R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
    const std::string environment = "HOME='" + home.string() + "' XDG_CONFIG_HOME='" +
                                    (home / "config").string() + "' XDG_CACHE_HOME='" +
                                    (home / "cache").string() + "' ";
    std::string command = environment + "soffice -env:UserInstallation=file://" + profile.string() +
                          " --headless --norestore --convert-to " + format + " --outdir '" +
                          out.string() + "'";
    for (const auto& book : books)
        command += " '" + book.string() + "'";
    command += " >'" + (home / "soffice.log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool LibreOffice::recalculate(const std::vector<std::filesystem::path>& books,
                              const std::filesystem::path& out, const std::filesystem::path& home) {
    return converted(books, out, home, "xlsx");
}

bool LibreOffice::print(const std::vector<std::filesystem::path>& books,
                        const std::filesystem::path& out, const std::filesystem::path& home) {
    return converted(books, out, home, "pdf");
}
