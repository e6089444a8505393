#pragma once

#include <QString>
#include <string>

// The text of a dotted key in the language in use (LocalizationSystem), for a widget.
QString localized(const std::string& key);
