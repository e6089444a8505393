#pragma once

#include <QString>
#include <optional>

class QLabel;
class QLineEdit;

// A field whose text was not taken: its text in "errorColor", the reason in a label beside
// it and in the field's accessible description, so that a screen reader says it too. The
// typed text stays in the field for the person to mend. Main thread only.
class RefusedField final {
public:
    // `reason` shown, or the field shown as taken (the label hidden) when there is none.
    static void show(QLineEdit& field, QLabel& label, const std::optional<QString>& reason);
    static bool isMarked(const QLineEdit& field);
};
