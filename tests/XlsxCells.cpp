#include "XlsxCells.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "CommandOutput.h"

namespace {

using CommandOutput::quoted;

std::string script() {
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/scripts/xlsx_cells.py";
}

// Runs the script with `arguments`; its standard output, or nothing when it failed.
std::optional<std::string> run(const std::string& arguments) {
    return CommandOutput::of("python3 " + quoted(script()) + " " + arguments);
}

}  // namespace

std::optional<XlsxCells> XlsxCells::read(const std::filesystem::path& book, int sheet) {
    const auto output = run("read " + quoted(book.string()) + " " + std::to_string(sheet));
    if (!output) return std::nullopt;
    const auto parsed = nlohmann::json::parse(*output, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    XlsxCells sheetCells;
    sheetCells.sheetName = parsed.value("name", "");
    for (const auto& [reference, cell] : parsed["cells"].items()) {
        Cell read;
        read.type = cell.value("type", "");
        if (cell["formula"].is_string()) read.formula = cell["formula"].get<std::string>();
        if (cell["value"].is_string()) read.value = cell["value"].get<std::string>();
        sheetCells.cells[reference] = read;
    }
    return sheetCells;
}

std::optional<std::vector<std::string>> XlsxCells::numberFormats(
    const std::filesystem::path& book) {
    const auto output = run("formats " + quoted(book.string()));
    if (!output) return std::nullopt;
    const auto parsed = nlohmann::json::parse(*output, nullptr, false);
    if (!parsed.is_array()) return std::nullopt;
    std::vector<std::string> formats;
    for (const auto& format : parsed)
        formats.push_back(format.is_string() ? format.get<std::string>() : "");
    return formats;
}

bool XlsxCells::withNumber(const std::filesystem::path& book, int sheet, const std::string& cell,
                           double number, const std::filesystem::path& copy) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.17g", number);
    return run("set " + quoted(book.string()) + " " + std::to_string(sheet) + " " + cell + " " +
               digits + " " + quoted(copy.string()))
        .has_value();
}

std::optional<std::vector<std::string>> XlsxCells::malformedParts(
    const std::filesystem::path& book) {
    const auto output = run("malformed " + quoted(book.string()));
    if (!output) return std::nullopt;
    const auto parsed = nlohmann::json::parse(*output, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    std::vector<std::string> parts;
    for (const auto& [name, reason] : parsed.items())
        parts.push_back(name + ": " + (reason.is_string() ? reason.get<std::string>() : ""));
    return parts;
}

std::optional<std::string> XlsxCells::part(const std::filesystem::path& book,
                                           const std::string& name) {
    return run("part " + quoted(book.string()) + " " + quoted(name));
}

const XlsxCells::Cell* XlsxCells::at(const std::string& reference) const {
    const auto found = cells.find(reference);
    return found == cells.end() ? nullptr : &found->second;
}

std::optional<double> XlsxCells::number(const std::string& reference) const {
    const Cell* cell = at(reference);
    if (!cell || !cell->value || (cell->type != "n" && !cell->type.empty())) return std::nullopt;
    // A workbook writes numbers with a decimal point whatever the locale: read them so too,
    // not with the process locale a screen test's QApplication sets.
    const std::string& text = *cell->value;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
