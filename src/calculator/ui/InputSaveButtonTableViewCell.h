#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The last row of the price form: what saving the form leaves out, when it leaves something
// out, above the save button, enabled on "enableButtonColor" or disabled on
// "disableButtonColor". Main thread only.
class InputSaveButtonTableViewCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* reuseIdentifier = "InputSaveButtonTableViewCell";

    explicit InputSaveButtonTableViewCell(QWidget* parent = nullptr);

    QLabel* noteLabel;
    QPushButton* saveButton;

    // An empty `note` hides the note.
    void configure(const QString& title, bool enabled, const QString& note = {});

signals:
    void saveButtonPressed();
};
