#pragma once

#include <QWidget>

#include "session/ViewState.h"

class LinkLabel;
class QLabel;
class QPushButton;

// The registration form's last row, 200 points high: the inline error message, the save
// button below it (40 points down with a message, 16 without) and the prompt whose
// underlined words lead back to sign-in. Main thread only.
class RegisterButtonTableViewCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 200;
    static constexpr int gapWithError = 40;
    static constexpr int gapWithoutError = 16;

    explicit RegisterButtonTableViewCell(QWidget* parent = nullptr);

    // An empty message hides the error area.
    void configure(const QString& errorMessage, const QString& saveTitle, ViewState look,
                   const QString& prompt, const QString& promptLink);
    void applyLook(ViewState look);

    QWidget* errorView;
    QLabel* errorLabel;
    QPushButton* saveButton;
    LinkLabel* alreadyAccountLabel;
};
