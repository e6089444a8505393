#include "platform/TextLookup.h"

#include <utility>

TextLookup::TextLookup()
    : lookUp([](const std::string& key) { return key; }), code([] { return std::string("en"); }) {}

TextLookup::TextLookup(Text text, Code languageCode)
    : lookUp(std::move(text)), code(std::move(languageCode)) {}
