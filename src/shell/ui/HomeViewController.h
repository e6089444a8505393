#pragma once

#include <QPointer>

#include "platform/ui/BaseViewController.h"

class FlexibleUreteroscopyViewController;
class ScreenCatalogue;
class QLabel;
class QToolButton;
class TableView;

// The home tab: its title, the profile button and a list of one row, the calculator card,
// which opens product selection over this screen. Main thread only.
class HomeViewController final : public BaseViewController {
    Q_OBJECT

public:
    // The product selection comes from `screens`.
    explicit HomeViewController(const ScreenCatalogue& screens, QWidget* parent = nullptr);

    QLabel* screenTitalLabel;
    QToolButton* userProfileButton;
    TableView* homeTableView;
    // The tab bar that hosts this screen.
    QPointer<BaseViewController> delegate;
    FlexibleUreteroscopyViewController* flexibleUreteroscopyViewController;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openProductSelection();
};
