#pragma once

#include <QString>
#include <string>

#include "platform/TextLookup.h"

// A text of the look-up as the widgets take it.
struct QtText final {
    static QString of(const TextLookup& texts, const std::string& key) {
        return QString::fromStdString(texts.text(key));
    }
};
