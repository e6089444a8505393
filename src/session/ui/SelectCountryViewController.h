#pragma once

#include <functional>
#include <memory>

#include "platform/ui/BaseViewController.h"
#include "session/SelectCountryViewModel.h"
#include "session/ui/Event.h"

class ActivityIndicatorView;
class QLineEdit;
class QPushButton;
class QToolButton;
class SelectCountryTableViewCell;
class TableView;

// The country screen: the signed-in user's countries with their marks, an exact-match
// search taken when editing ends, and Done, which probes the service and downloads the
// chosen country's catalogue under a spinner. It tells its coordinator through
// didSendEventClosure. Main thread only; the view model's handlers hold it weakly.
class SelectCountryViewController final : public BaseViewController {
    Q_OBJECT

public:
    explicit SelectCountryViewController(QWidget* parent = nullptr);

    std::shared_ptr<SelectCountryViewModel> viewModel;  // given by the coordinator
    std::function<void(Event::SelectCountry)> didSendEventClosure;

    QToolButton* backButton;
    QLineEdit* searchTextField;
    TableView* tableView;
    QPushButton* doneButton;
    ActivityIndicatorView* spinner;

    SelectCountryTableViewCell* cell(int row) const;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(int row);
    void donePressed();
    void reloadRows();
    void setDoneAcceptsTouches(bool accepts);
    void sendEvent(Event::SelectCountry event);
};
