#pragma once

#include <QString>
#include <string>

#include "platform/ui/BaseViewController.h"

class LocalizationSystem;

// A screen's look-up (BaseViewController::Texts) in a string table: the text of a dotted
// key in the language in use. The table outlives the screens given the look-up.
BaseViewController::Texts localizedTexts(const LocalizationSystem& localization);

// The same look-up in the application's one string table (LocalizationSystem::shared()),
// for the report pieces that are drawn without a screen to take it from.
QString localized(const std::string& key);
