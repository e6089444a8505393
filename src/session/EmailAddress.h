#pragma once

#include <string>
#include <string_view>

// The address rule of sign-in and registration: the whole text must match
// [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,64}. Nothing is trimmed.
class EmailAddress final {
public:
    static bool isWellFormed(std::string_view text);
    // Every letter in lower case, whatever its script (UnicodeText::lowercased).
    static std::string lowercased(std::string_view text);
};
