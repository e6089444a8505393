#pragma once

#include <functional>
#include <memory>

#include "platform/ui/BaseViewController.h"
#include "session/UserRegistrationViewModel.h"
#include "session/ui/Event.h"

class RegisterButtonTableViewCell;
class TableView;
class UserRegistrationTableViewCell;

// The registration screen: four field rows and the button row, drawn from its view model.
// Typing goes to the view model; Save, a chosen country and each appearance redraw the
// rows. It tells its coordinator through didSendEventClosure; Escape goes back to sign-in.
// Main thread only.
class UserRegistrationViewController final : public BaseViewController {
    Q_OBJECT

public:
    explicit UserRegistrationViewController(QWidget* parent = nullptr);

    std::unique_ptr<UserRegistrationViewModel> viewModel;  // given by the coordinator
    std::function<void(Event::Registration)> didSendEventClosure;

    TableView* tableView;

    UserRegistrationTableViewCell* fieldCell(int row) const;
    RegisterButtonTableViewCell* buttonCell() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* cellForRow(int row, QWidget* current);
    void sendEvent(Event::Registration event);
};
