#pragma once

#include <QString>
#include <string>

#include "platform/ui/BaseViewController.h"

class LocalizationSystem;

// A screen's look-up (BaseViewController::Texts) in a string table: the text of a dotted
// key in the language in use. The table outlives the screens given the look-up.
BaseViewController::Texts localizedTexts(const LocalizationSystem& localization);
