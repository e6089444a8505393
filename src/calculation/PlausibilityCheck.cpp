#include "calculation/PlausibilityCheck.h"

#include <array>
#include <cctype>

#include "platform/NumberText.h"

namespace {

// Blanks and digit-group marks that never belong in a number the reader takes.
constexpr std::array<std::string_view, 6> dropped = {
    " ",
    "\t",
    "'",
    "\xC2\xA0" /* no-break space */,
    "\xE2\x80\xAF" /* narrow no-break space */,
    "\xE2\x80\x99" /* right single quotation mark */};

std::string withoutBlanks(std::string_view text) {
    std::string kept;
    for (size_t at = 0; at < text.size();) {
        bool skipped = false;
        for (const auto mark : dropped) {
            if (text.substr(at, mark.size()) == mark) {
                at += mark.size();
                skipped = true;
                break;
            }
        }
        if (!skipped) kept += text[at++];
    }
    return kept;
}

bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return !text.empty();
}

// "1,200,000" or "1.200": groups of three after a first group of one to three digits,
// one kind of separator throughout; the digits alone, else the text unchanged.
std::string withoutGroupSeparators(const std::string& text) {
    for (const char separator : {',', '.'}) {
        if (text.find(separator) == std::string::npos) continue;
        const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        std::string digits = text.substr(0, sign);
        size_t start = sign;
        bool first = true;
        bool grouped = true;
        while (grouped) {
            const size_t end = text.find(separator, start);
            const std::string_view group =
                std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
            grouped = allDigits(group) && (first ? group.size() <= 3 : group.size() == 3);
            digits += group;
            first = false;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (grouped) return digits;
    }
    return text;
}

}  // namespace

std::optional<std::string> PlausibilityCheck::readAsZero(std::string_view text) {
    if (NumberText::integer(text)) return std::nullopt;
    const std::string cleaned = withoutGroupSeparators(withoutBlanks(text));
    if (cleaned == text || !NumberText::integer(cleaned)) return std::nullopt;
    return cleaned;
}

bool PlausibilityCheck::isMtrPlausible(double proceduresPerRepair) {
    return proceduresPerRepair >= fewestProceduresPerRepair &&
           proceduresPerRepair <= mostProceduresPerRepair;
}

std::optional<std::string> PlausibilityCheck::staleCatalogueDay(
    std::string_view lastUpdate, std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const std::string_view day = lastUpdate.substr(0, 10);
    if (day.size() != 10 || day[2] != '.' || day[5] != '.') return std::nullopt;
    const auto dd = NumberText::integer(day.substr(0, 2));
    const auto mm = NumberText::integer(day.substr(3, 2));
    const auto yyyy = NumberText::integer(day.substr(6, 4));
    if (!dd || !mm || !yyyy || !allDigits(day.substr(0, 2)) || !allDigits(day.substr(3, 2)) ||
        !allDigits(day.substr(6, 4))) {
        return std::nullopt;
    }
    const year_month_day date{year(static_cast<int>(*yyyy)), month(static_cast<unsigned>(*mm)),
                              std::chrono::day(static_cast<unsigned>(*dd))};
    if (!date.ok()) return std::nullopt;
    if (floor<days>(now) - sys_days(date) <= days(catalogueDaysKept)) return std::nullopt;
    return std::string(day);
}
