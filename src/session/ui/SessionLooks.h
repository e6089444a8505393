#pragma once

#include "session/ViewState.h"

class QAbstractButton;
class QLineEdit;
class QString;

// The looks the session screens share: the main button enabled ("enableButtonColor"
// background and 1-point border) or disabled ("disableButtonColor"), with a white title
// and corner radius 8; and a field's text colour by name. A look never blocks a button.
class SessionLooks final {
public:
    static void applyButton(QAbstractButton& button, ViewState state);
    static void applyTextColor(QLineEdit& field, const char* colorName);
};
