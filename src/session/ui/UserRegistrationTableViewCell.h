#pragma once

#include <QWidget>

#include "platform/ui/BaseViewController.h"

class QLabel;
class QLineEdit;
class QPushButton;

// One field row of the registration form: caption, field, and on the country row a right
// arrow and a button over the field in place of typing. Its texts come from the screen's
// string table. Main thread only.
class UserRegistrationTableViewCell final : public QWidget {
    Q_OBJECT

public:
    explicit UserRegistrationTableViewCell(TextLookup texts, QWidget* parent = nullptr);

    // `text` replaces the field's text only when it differs, so a redraw keeps the cursor.
    void configure(const QString& caption, const QString& placeholder, const QString& text,
                   bool isCountryRow, const char* textColorName);

    QLabel* captionLabel;
    QLineEdit* textField;
    QLabel* arrowImageView;
    QPushButton* countryButton;

signals:
    void textEdited(const QString& text);
    void countryButtonTapped();

private:
    const TextLookup texts;
};
