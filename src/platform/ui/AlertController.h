#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QCheckBox;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A modal alert with a title, a message, optional text fields and actions; choosing an
// action closes the alert and then runs the action's handler. Shown with
// BaseViewController::present. Keyboard: Tab goes through the fields, then the buttons;
// Return presses the default action, Escape presses Cancel (or closes the alert when it
// has none). It fits the window it is shown over, as a phone's alert does: preferredWidth
// wide (wider only for a button title that needs it) and at least windowMargin in from
// each side, its texts wrapped, its fields as wide as it is, its buttons side by side
// when they fit and one under another when they do not. While it shows, the window behind
// it is dimmed by a backdrop and the alert stands out by its frame, so that it reads as a
// card above the screen rather than a part of it (the save dialog is one). Main thread only.
class AlertController final : public QDialog {
    Q_OBJECT

public:
    enum class Style { defaultStyle, cancel, destructive };

    static constexpr int preferredWidth = 300;
    static constexpr int windowMargin = 20;
    // The backdrop: black at 40 % over the window, as a phone dims the screen behind an alert.
    static constexpr int backdropAlpha = 102;

    struct Action {
        QString title;
        Style style = Style::defaultStyle;
        std::function<void()> handler;
    };

    AlertController(const QString& title, const QString& message, QWidget* parent = nullptr);
    ~AlertController() override;

    // Cancel-style actions stand first, the others in the order they were added.
    void addAction(Action action);
    // `configure` sets the new field up (placeholder, text).
    void addTextField(const std::function<void(QLineEdit*)>& configure = {});
    // An option below the text fields, off at first: a box with its text beside it,
    // wrapped, which ticks the box too. The text is also the box's accessible name.
    QCheckBox* addCheckBox(const QString& text);

    QString title() const;
    QString message() const;
    QList<QLineEdit*> textFields() const { return fields; }
    // The action's button, or nothing without an action of that title.
    QPushButton* button(const QString& title) const;

    void reject() override;
    // Fitted to the window it is shown over before it is placed over it.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToWindow();
    // Dims the window the alert is shown over, until the alert hides.
    void coverWindow();
    QWidget* ownerWindow() const;

    QLabel* titleLabel;
    QLabel* messageLabel;
    QVBoxLayout* fieldsLayout;
    QBoxLayout* buttonsLayout;
    QList<QLineEdit*> fields;
    QPushButton* cancelButton = nullptr;
    QPointer<QWidget> backdrop;
};
