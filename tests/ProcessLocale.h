#pragma once

#include <array>
#include <clocale>
#include <string>

// The desktop locales a person may start the app under (scripts/setup generates them).
inline constexpr std::array<const char*, 3> desktopLocales{"C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"};

// The process locale set as QApplication sets it from LANG, for the guard's lifetime; the
// plain "C" locale again afterwards.
class ProcessLocale final {
public:
    explicit ProcessLocale(const char* name) : set(std::setlocale(LC_ALL, name) != nullptr) {}
    ~ProcessLocale() { std::setlocale(LC_ALL, "C"); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

    // False when the locale is not installed.
    bool installed() const { return set; }

private:
    bool set;
};
