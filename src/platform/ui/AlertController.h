#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A modal alert with a title, a message, optional text fields and actions; choosing an
// action closes the alert and then runs the action's handler. Shown with
// BaseViewController::present. Keyboard: Tab goes through the fields, then the buttons;
// Return presses the default action, Escape presses Cancel (or closes the alert when it
// has none). Main thread only.
class AlertController final : public QDialog {
    Q_OBJECT

public:
    enum class Style { defaultStyle, cancel, destructive };

    struct Action {
        QString title;
        Style style = Style::defaultStyle;
        std::function<void()> handler;
    };

    AlertController(const QString& title, const QString& message, QWidget* parent = nullptr);

    // Cancel-style actions stand first, the others in the order they were added.
    void addAction(Action action);
    // `configure` sets the new field up (placeholder, text).
    void addTextField(const std::function<void(QLineEdit*)>& configure = {});
    // An option below the text fields, off at first; its text is also its accessible
    // name.
    QCheckBox* addCheckBox(const QString& text);

    QString title() const;
    QString message() const;
    QList<QLineEdit*> textFields() const { return fields; }
    // The action's button, or nothing without an action of that title.
    QPushButton* button(const QString& title) const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* titleLabel;
    QLabel* messageLabel;
    QVBoxLayout* fieldsLayout;
    QHBoxLayout* buttonsLayout;
    QList<QLineEdit*> fields;
    QPushButton* cancelButton = nullptr;
};
