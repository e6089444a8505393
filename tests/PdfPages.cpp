#include "PdfPages.h"

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "CommandOutput.h"

using CommandOutput::quoted;

int PdfPages::count(const std::filesystem::path& pdf) {
    const auto info = CommandOutput::of("pdfinfo " + quoted(pdf.string()));
    std::smatch found;
    if (!info || !std::regex_search(*info, found, std::regex("Pages: +(\\d+)\n"))) return -1;
    return std::stoi(found[1]);
}

std::pair<double, double> PdfPages::size(const std::filesystem::path& pdf, int page) {
    const std::string number = std::to_string(page);
    const auto info =
        CommandOutput::of("pdfinfo -f " + number + " -l " + number + " " + quoted(pdf.string()));
    std::smatch found;
    if (!info || !std::regex_search(*info, found, std::regex("size: +([0-9.]+) x ([0-9.]+) pts")))
        return {0, 0};
    return {std::stod(found[1]), std::stod(found[2])};
}

std::string PdfPages::text(const std::filesystem::path& pdf, int page) {
    const std::string number = std::to_string(page);
    return CommandOutput::of("pdftotext -f " + number + " -l " + number + " " +
                             quoted(pdf.string()) + " -")
        .value_or("");
}

std::vector<std::pair<std::string, bool>> PdfPages::fonts(const std::filesystem::path& pdf) {
    std::vector<std::pair<std::string, bool>> listed;
    const auto table = CommandOutput::of("pdffonts " + quoted(pdf.string()));
    if (!table) return listed;
    // name, type (one or two words), encoding, then the emb, sub, uni columns and the object
    static const std::regex row("^(\\S+) .* (yes|no) +(yes|no) +(yes|no) +\\d+ +\\d+$");
    std::istringstream lines(*table);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch found;
        if (std::regex_match(line, found, row)) listed.emplace_back(found[1], found[2] == "yes");
    }
    return listed;
}

std::vector<std::pair<int, int>> PdfPages::fontSizes(const std::filesystem::path& pdf) {
    std::vector<std::pair<int, int>> sizes;
    const auto xml = CommandOutput::of("pdftohtml -xml -i -zoom 1 -stdout " + quoted(pdf.string()));
    if (!xml) return sizes;
    static const std::regex page("<page number=\"(\\d+)\"");
    static const std::regex spec("<fontspec id=\"(\\d+)\" size=\"(-?\\d+)\"");
    static const std::regex text("<text [^>]*font=\"(\\d+)\"");
    std::map<std::string, int> specs;
    std::set<std::pair<int, int>> seen;
    int current = 0;
    std::istringstream lines(*xml);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch found;
        if (std::regex_search(line, found, page)) current = std::stoi(found[1]);
        if (std::regex_search(line, found, spec)) specs[found[1]] = std::stoi(found[2]);
        if (std::regex_search(line, found, text) && specs.count(found[1]))
            seen.emplace(current, specs[found[1]]);
    }
    return {seen.begin(), seen.end()};
}

bool PdfPages::showsPageNumber(const std::string& text, int page, int pages) {
    return std::regex_search(text, std::regex("(^|\\s)" + std::to_string(page) + " ?/ ?" +
                                              std::to_string(pages) + "(\\s|$)"));
}
