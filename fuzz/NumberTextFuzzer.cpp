// Number parsing, compared with the C library in the C locale. NumberText takes a
// strict subset of what strtod and strtoll take (no blanks, no "inf", "nan" or
// hexadecimal), so: whatever NumberText takes, the C library takes whole and reads
// as the same number; and a plain decimal text the C library takes whole, NumberText
// takes too.
#include <locale.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "platform/NumberText.h"

namespace {

locale_t plain;

// Sign, digits with at most one point and at least one digit, then an optional
// exponent with digits: the texts both readers accept.
bool plainDecimal(const std::string& text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9') {
            ++digits;
        } else if (text[at] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        std::size_t exponent = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            ++exponent;
        if (exponent == 0) return false;
    }
    return at == text.size();
}

bool plainInteger(const std::string& text) {
    std::size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    if (at == text.size()) return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

bool same(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

void checkDecimal(const std::string& text) {
    const auto mine = NumberText::decimal(text);
    char* end = nullptr;
    const double theirs = strtod_l(text.c_str(), &end, plain);
    const bool takenWhole = end == text.c_str() + text.size() && !text.empty();
    if (mine) {
        fuzz::require(takenWhole, "a decimal NumberText takes, strtod takes whole");
        fuzz::require(same(*mine, theirs), "a decimal reads as strtod reads it");
    }
    if (plainDecimal(text)) {
        fuzz::require(takenWhole, "strtod takes a plain decimal whole");
        fuzz::require(mine.has_value(), "NumberText takes a plain decimal");
    }
}

void checkInteger(const std::string& text) {
    const auto mine = NumberText::integer(text);
    char* end = nullptr;
    errno = 0;
    const long long theirs = strtoll_l(text.c_str(), &end, 10, plain);
    const bool takenWhole = end == text.c_str() + text.size() && !text.empty();
    const bool inRange = errno != ERANGE;
    if (mine) {
        fuzz::require(takenWhole && inRange, "an integer NumberText takes, strtoll takes");
        fuzz::require(*mine == theirs, "an integer reads as strtoll reads it");
        fuzz::require(plainInteger(text), "an integer is a sign and digits");
    }
    if (plainInteger(text) && inRange) {
        fuzz::require(mine.has_value(), "NumberText takes an integer in range");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plain = newlocale(LC_ALL_MASK, "C", nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A C string ends at its first NUL; the texts compared are the ones without one.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;
    checkDecimal(text);
    checkInteger(text);
    return 0;
}
