#pragma once

#include <QWidget>

class QPushButton;

// The last row of the price form: the save button, enabled on "enableButtonColor" or
// disabled on "disableButtonColor". Main thread only.
class InputSaveButtonTableViewCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* reuseIdentifier = "InputSaveButtonTableViewCell";

    explicit InputSaveButtonTableViewCell(QWidget* parent = nullptr);

    QPushButton* saveButton;

    void configure(const QString& title, bool enabled);

signals:
    void saveButtonPressed();
};
