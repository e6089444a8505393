#include "session/EmailAddress.h"

#include <algorithm>

#include "platform/UnicodeText.h"

namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool inLocalPart(char c) {
    return isLetter(c) || isDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool inDomain(char c) {
    return isLetter(c) || isDigit(c) || c == '.' || c == '-';
}

}  // namespace

// Matched by hand rather than with std::regex, whose backtracking recurses once per
// character and overflows the stack on a long pasted text. Equivalent to the expression:
// no class admits '@', so there is exactly one; the top-level part admits no '.', so it
// follows the last dot of the domain.
bool EmailAddress::isWellFormed(std::string_view text) {
    const auto at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const auto local = text.substr(0, at);
    const auto domain = text.substr(at + 1);
    const auto dot = domain.rfind('.');
    if (local.empty() || dot == std::string_view::npos) return false;
    const auto host = domain.substr(0, dot);
    const auto top = domain.substr(dot + 1);
    return std::all_of(local.begin(), local.end(), inLocalPart) && !host.empty() &&
           std::all_of(host.begin(), host.end(), inDomain) && top.size() >= 2 && top.size() <= 64 &&
           std::all_of(top.begin(), top.end(), isLetter);
}

std::string EmailAddress::lowercased(std::string_view text) {
    return UnicodeText::lowercased(text);
}
