#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/TextLookup.h"
#include "platform/ui/QtText.h"

class AlertController;
class NavigationController;
class QAbstractButton;
class QToolButton;
// The coordinator roles are the shell's; a screen only holds them.
class Coordinator;
class TabCoordinatorProtocol;

// The base of every screen: its links to the coordinators that drive it, its string table,
// its life cycle (loaded once, then told each time it is about to come and has come into
// view), screens embedded in it, the transient message (toast) and the shared
// navigation-title style.
// A screen never navigates itself: it calls its coordinator or sends it an event.
// Main thread only.
class BaseViewController : public QWidget {
    Q_OBJECT

public:
    explicit BaseViewController(QWidget* parent = nullptr);

    std::weak_ptr<Coordinator> coordinator;
    std::weak_ptr<TabCoordinatorProtocol> tabBarCoordinator;

    // How the screen looks its texts up by dotted key. Whoever makes the screen gives it
    // (the screen catalogue, from the look-up it was made with) before it is loaded.
    void setTexts(TextLookup texts);
    // Without a look-up given, a key stands for its text.
    const TextLookup& texts() const { return lookUp; }
    // The text of a dotted key in the screen's string table.
    QString localized(const std::string& key) const { return QtText::of(lookUp, key); }

    // Runs viewDidLoad the first time only.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return loaded; }
    // Called by whoever shows the screen: viewWillAppear / viewDidAppear of the screen,
    // then of the screens embedded in it.
    void beginAppearance();
    void endAppearance();

    // The navigation stack this screen is on, itself or through the screen it is
    // embedded in.
    NavigationController* navigationController() const;

    // Embeds `child` in `container` (this screen's view or a part of it), filling it and
    // kept on top of it; the child is loaded and, when this screen is in view, told that
    // it appears.
    void addChildViewController(BaseViewController* child, QWidget* container);
    // Takes an embedded screen out of its parent again and hides it; whoever made it
    // still owns it and may embed it again.
    void removeFromParentViewController();
    BaseViewController* parentViewController() const { return parentScreen; }
    QList<BaseViewController*> childViewControllers() const;

    // A label over the screen, white multi-line text on "errorColor" in `font`: it rises
    // from below the bottom edge until its top is 100 points above it (1 s), and 4 s after
    // it was shown fades out (1 s) and removes itself.
    void showToast(const QString& message, const QFont& font);

    // The navigation title, drawn by the navigation bar in the shared title style.
    void setScreenTitle(const QString& text);
    const QString& screenTitle() const { return title; }
    // The shared title style: "SFProText-Regular" 16 in "headingColor", with the system
    // font and gray standing in for whichever is missing.
    static QFont screenTitleFont();
    static QColor screenTitleColor();

    // Shows an alert over the window, modal to it; the alert deletes itself when closed.
    void present(AlertController* alert);

    // The button that Escape presses: this screen's back (or close) button, whatever
    // going back means for it. A screen embedded over another one, in view, takes
    // precedence over the screen it is embedded in.
    void setEscapeButton(QAbstractButton* button);
    // `button` as this screen's back button: the "back" arrow, flat, and the escape button.
    void setBackButton(QToolButton* button);
    // `button` as a button to the user's profile: the "profile" picture, flat.
    static void setProfileButton(QToolButton* button);
    // The escape button of the deepest screen in view, this one or an embedded one;
    // nothing when none of them has one in view and enabled.
    QAbstractButton* escapeTarget() const;
    // Gives the keyboard focus back to the control that had it when the screen was left,
    // else to its first control in the Tab order.
    void restoreFocus();
    void rememberFocus();

signals:
    void screenTitleChanged();
    // A toast has been shown (showToast).
    void toastShown(const QString& message);

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextLookup lookUp;
    bool loaded = false;
    QString title;
    QPointer<QAbstractButton> escape;
    QPointer<QWidget> focused;
    QPointer<BaseViewController> parentScreen;
    QList<QPointer<BaseViewController>> children;
};
