#pragma once

#include <functional>
#include <string>

// The one way to a text: the text of a dotted key in the language in use, and that
// language's code. Built once by the wiring from the string tables (LocalizationSystem::
// lookup) and handed to every screen, panel, cell, alert, the report composer and the
// workbook. It reads through to the tables, so a copy follows a later language change.
// A copy is cheap; the tables it reads outlive it.
class TextLookup final {
public:
    using Text = std::function<std::string(const std::string& key)>;
    using Code = std::function<std::string()>;

    // Each key stands for its text, in the development language "en": where no table is
    // given (a screen before its catalogue gives one, a test that reads keys).
    TextLookup();
    TextLookup(Text text, Code languageCode);

    std::string text(const std::string& key) const { return lookUp(key); }
    std::string operator()(const std::string& key) const { return lookUp(key); }
    std::string languageCode() const { return code(); }

private:
    Text lookUp;
    Code code;
};
