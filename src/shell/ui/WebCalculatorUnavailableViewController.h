#pragma once

#include "platform/TextKey.h"
#include "platform/ui/BaseViewController.h"

class QLabel;
class QToolButton;

// Stands in for the web calculator where its browser engine cannot start in this process
// (WebEngineSandbox): the engine would end the whole app as it starts, so it is never
// started, and this screen says why in the language in use. Back pops it; the rest of the
// app goes on. Main thread only.
class WebCalculatorUnavailableViewController final : public BaseViewController {
    Q_OBJECT

public:
    static constexpr const char* messageKey = TextKey::tRXSandboxRefused;

    explicit WebCalculatorUnavailableViewController(QWidget* parent = nullptr);

    QToolButton* backButton;
    QLabel* titleLabel;  // the web calculator's name, as the product screen shows it
    QLabel* messageLabel;

protected:
    void viewDidLoad() override;
};
