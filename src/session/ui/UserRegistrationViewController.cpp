#include "session/ui/UserRegistrationViewController.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/TableView.h"
#include "session/ui/RegisterButtonTableViewCell.h"
#include "session/ui/UserRegistrationTableViewCell.h"

UserRegistrationViewController::UserRegistrationViewController(QWidget* parent)
    : BaseViewController(parent), tableView(new TableView(this)) {
    auto* layout = BoxLayout::column(this, {0, 32, 0, 0}, 16);
    auto* logo = PlainText::label(new QLabel(this));
    logo->setPixmap(ImageCatalogue::pixmap("logo", QSize(200, 54)));
    logo->setAccessibleName("Velmora");
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(tableView, 1);
}

void UserRegistrationViewController::viewDidLoad() {
    tableView->setDataSource(
        [] { return int(UserRegistrationViewModel::numberOfRows); },
        [this](int row, QWidget* current) { return cellForRow(row, current); });
    viewModel->onCountrySelect = [this] { tableView->reloadData(); };
}

void UserRegistrationViewController::viewWillAppear() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    tableView->reloadData();
}

UserRegistrationTableViewCell* UserRegistrationViewController::fieldCell(int row) const {
    return qobject_cast<UserRegistrationTableViewCell*>(tableView->cellForRow(row));
}

RegisterButtonTableViewCell* UserRegistrationViewController::buttonCell() const {
    return qobject_cast<RegisterButtonTableViewCell*>(
        tableView->cellForRow(int(UserRegistrationViewModel::buttonRow)));
}

QWidget* UserRegistrationViewController::cellForRow(int row, QWidget* current) {
    if (row == int(UserRegistrationViewModel::buttonRow)) {
        auto* cell = qobject_cast<RegisterButtonTableViewCell*>(current);
        if (!cell) {
            cell = new RegisterButtonTableViewCell;
            connect(cell->saveButton, &QPushButton::clicked, this, [this] {
                viewModel->save();
                tableView->reloadData();
            });
            connect(cell->alreadyAccountLabel, &LinkLabel::linkTapped, this,
                    [this] { sendEvent(Event::Registration::openLoginScreen); });
        }
        const auto& texts = viewModel->buttonViewModel;
        cell->configure(QString::fromStdString(viewModel->errorMessage()),
                        localized(*texts.savebuttonTitle), viewModel->state,
                        localized(*texts.alreadyAccountLabelTitle),
                        localized(TextKey::userRegistrationSignupNow));
        return cell;
    }

    auto* cell = qobject_cast<UserRegistrationTableViewCell*>(current);
    if (!cell) {
        cell = new UserRegistrationTableViewCell(texts());
        connect(cell, &UserRegistrationTableViewCell::textEdited, this,
                [this, row](const QString& text) {
                    const ViewState look = viewModel->textChanged(row, text.toStdString());
                    if (auto* buttons = buttonCell(); buttons && buttons->isVisible()) {
                        buttons->applyLook(look);
                    }
                });
        connect(cell, &UserRegistrationTableViewCell::countryButtonTapped, this,
                [this] { sendEvent(Event::Registration::openSelectCountryScreen); });
    }
    const auto& attribute = viewModel->userdataSource.attributes[row];
    cell->configure(localized(attribute.attributeName), localized(attribute.placeholderText),
                    QString::fromStdString(viewModel->fieldText(row)),
                    row == int(UserRegistrationViewModel::countryRow),
                    viewModel->stringAttributeName.empty() ? "primaryTextColor" : "errorColor");
    return cell;
}

void UserRegistrationViewController::keyPressEvent(QKeyEvent* event) {
    // Escape goes back to sign-in, as the "sign in" words under the button do.
    if (event->key() == Qt::Key_Escape) {
        sendEvent(Event::Registration::openLoginScreen);
        return;
    }
    BaseViewController::keyPressEvent(event);
}

void UserRegistrationViewController::sendEvent(Event::Registration event) {
    if (didSendEventClosure) didSendEventClosure(event);
}
