#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class BaseViewController;
class QLabel;
class QPropertyAnimation;
class QToolButton;

// The one navigation stack of a window: screens pushed and popped, with or without a
// sliding animation, under a navigation bar (back button and the top screen's title) that
// can be hidden. It owns the screens on it; a popped screen is deleted once it is off
// screen. The stack changes at once; an animation only moves the pictures, and a new
// push or pop finishes a running one first.
//
// Keyboard: Escape presses the top screen's escape button (its back or close button), or
// the bar's back button; Return presses the focused button, as Space does. A screen that
// comes into view gets the focus back where it was, else on its first control.
// Main thread only.
class NavigationController final : public QWidget {
    Q_OBJECT

public:
    static constexpr int animationMs = 300;

    explicit NavigationController(QWidget* parent = nullptr);

    void pushViewController(BaseViewController* screen, bool animated);
    // Nothing when only one screen is left.
    void popViewController(bool animated);

    void setNavigationBarHidden(bool hidden);
    bool isNavigationBarHidden() const;
    // What a screen reader calls the bar's back button, in the language in use.
    void setBackButtonName(const QString& name);

    BaseViewController* topViewController() const;
    QList<BaseViewController*> viewControllers() const;
    bool isAnimating() const;
    // Ends a running slide at once, in its end position, as a new push or pop does.
    void finishAnimation();
    // What Escape does: the top screen's escape button, else the bar's back button.
    void goBack();

signals:
    void didPush(BaseViewController* screen, bool animated);
    void didPop(BaseViewController* screen, bool animated);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void slide(QWidget* moving, QPoint from, QPoint to, std::function<void()> done);
    void updateBar();

    QWidget* bar;
    QToolButton* backButton;
    QLabel* titleLabel;
    QWidget* content;
    QList<QPointer<BaseViewController>> stack;
    QPointer<QPropertyAnimation> running;
};
