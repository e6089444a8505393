#pragma once

#include "platform/ui/BaseViewController.h"

class QLabel;
class QPushButton;
class QToolButton;

// Product selection, embedded over the home screen: back, the profile button, the one
// product, the flexible ureteroscope, and below it the maker's web calculator.
// Main thread only.
class FlexibleUreteroscopyViewController final : public BaseViewController {
    Q_OBJECT

public:
    static constexpr const char* productTitle = "Flexible Ureteroscopy";

    explicit FlexibleUreteroscopyViewController(QWidget* parent = nullptr);

    QToolButton* profileButton;
    QToolButton* backButton;
    QLabel* selectProductLabel;
    QPushButton* flexibleButton1;
    QPushButton* trxCalculatorButton;

protected:
    void viewWillAppear() override;
};
