#pragma once

#include <QPointer>
#include <memory>

#include "platform/ui/BaseViewController.h"
#include "shell/CustomTabBarViewModel.h"

class ActivityIndicatorView;
class HomeViewController;
class QToolButton;
class ScreenCatalogue;

// The tab bar screen of the main flow: home in the first container, the report history in
// the second, and two tab buttons below them. Each load refreshes the catalogue under the
// spinner and sends the usage report. Main thread only.
class CustomTabBarViewController final : public BaseViewController {
    Q_OBJECT

public:
    enum class Tab { home, pdfHistory };

    // Home and the report history come from `screens`.
    explicit CustomTabBarViewController(const ScreenCatalogue& screens, QWidget* parent = nullptr);
    ~CustomTabBarViewController() override;

    QWidget* homeVIew;
    QWidget* myView;
    QToolButton* homeButton;
    QToolButton* pdfHistoryButton;
    ActivityIndicatorView* spinner;
    std::unique_ptr<CustomTabBarViewModel> viewModel;  // given by the coordinator
    QPointer<HomeViewController> homeViewController;
    // The report history screen, when the catalogue has one.
    QPointer<BaseViewController> pdfHistoryViewController;

    void show(Tab tab);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void embed(BaseViewController* screen, QWidget* container);
};
