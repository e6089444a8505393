#include "session/ui/SelectCountryViewController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "session/ui/SelectCountryTableViewCell.h"

SelectCountryViewController::SelectCountryViewController(QWidget* parent)
    : BaseViewController(parent),
      backButton(new QToolButton(this)),
      searchTextField(new QLineEdit(this)),
      tableView(new TableView(this)),
      doneButton(new QPushButton(this)),
      spinner(new ActivityIndicatorView(this)) {
    auto* layout = BoxLayout::column(this, {0, 8, 0, 0}, 8);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 16, 0);
    top->addWidget(backButton);
    top->addStretch(1);
    top->addWidget(doneButton);
    layout->addLayout(top);
    auto* search = new QHBoxLayout;
    search->setContentsMargins(24, 0, 24, 0);
    search->addWidget(searchTextField);
    layout->addLayout(search);
    layout->addWidget(tableView, 1);

    setBackButton(backButton);
    searchTextField->setMinimumHeight(36);
    searchTextField->setClearButtonEnabled(true);
    searchTextField->addAction(ImageCatalogue::icon("search", QSize(18, 18)),
                               QLineEdit::LeadingPosition);
    doneButton->setFlat(true);
    spinner->setColor(ColorCatalogue::named("blueColor", Qt::gray));
    spinner->resize(spinner->sizeHint());

    connect(backButton, &QToolButton::clicked, this,
            [this] { sendEvent(Event::SelectCountry::didPressBackButton); });
    connect(doneButton, &QPushButton::clicked, this, &SelectCountryViewController::donePressed);
    connect(searchTextField, &QLineEdit::editingFinished, this, [this] {
        viewModel->searchedText = searchTextField->text().toStdString();
        reloadRows();
    });
    connect(searchTextField, &QLineEdit::returnPressed, searchTextField, &QWidget::clearFocus);
}

void SelectCountryViewController::viewDidLoad() {
    doneButton->setEnabled(false);
    tableView->setDataSource([this] { return int(viewModel->numberOfRows()); },
                             [this](int row, QWidget* current) -> QWidget* {
                                 auto* cell = qobject_cast<SelectCountryTableViewCell*>(current);
                                 if (!cell) {
                                     cell = new SelectCountryTableViewCell(texts());
                                     connect(cell, &SelectCountryTableViewCell::markTapped, this,
                                             [this, cell] { choose(tableView->rowOf(cell)); });
                                 }
                                 cell->configure(*viewModel->item(row), viewModel->markImage(row));
                                 return cell;
                             });
    reloadRows();
}

void SelectCountryViewController::viewDidAppear() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    backButton->setText(QString());
    doneButton->setText("Done");
    doneButton->setFont(FontCatalogue::boldSystemFont(16));
    backButton->setAccessibleName(localized(TextKey::accessibilityBack));
    searchTextField->setAccessibleName(localized(TextKey::accessibilitySearchCountries));
}

void SelectCountryViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    spinner->move((width() - spinner->width()) / 2, (height() - spinner->height()) / 2);
}

SelectCountryTableViewCell* SelectCountryViewController::cell(int row) const {
    return qobject_cast<SelectCountryTableViewCell*>(tableView->cellForRow(row));
}

void SelectCountryViewController::choose(int row) {
    if (row < 0) return;
    const auto choice = viewModel->choose(std::size_t(row));
    if (!choice) return;
    QApplication::setLayoutDirection(choice->rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    doneButton->setEnabled(choice->isDoneEnabled);
    reloadRows();
}

void SelectCountryViewController::reloadRows() {
    tableView->reloadData();
    // Tab goes from the search to the countries in their order, then to Done.
    QWidget* previous = searchTextField;
    for (int row = 0; row < tableView->numberOfRows(); ++row) {
        if (auto* country = cell(row)) {
            setTabOrder(previous, country->markButton);
            previous = country->markButton;
        }
    }
    setTabOrder(previous, doneButton);
}

void SelectCountryViewController::donePressed() {
    if (doneButton->testAttribute(Qt::WA_TransparentForMouseEvents)) return;
    setDoneAcceptsTouches(false);
    QPointer<SelectCountryViewController> self = this;
    SelectCountryViewModel::DoneHandlers handlers;
    handlers.offline = [self] {
        if (!self) return;
        self->showToast(SelectCountryViewModel::offlineMessage, FontCatalogue::boldSystemFont(14));
        self->setDoneAcceptsTouches(true);
    };
    handlers.downloading = [self] {
        if (self) self->spinner->startAnimating();
    };
    handlers.finished = [self] {
        if (!self) return;
        self->spinner->stopAnimating();
        self->setDoneAcceptsTouches(true);
        self->sendEvent(Event::SelectCountry::didPressDoneButton);
    };
    viewModel->done(std::move(handlers));
}

void SelectCountryViewController::setDoneAcceptsTouches(bool accepts) {
    doneButton->setAttribute(Qt::WA_TransparentForMouseEvents, !accepts);
}

void SelectCountryViewController::sendEvent(Event::SelectCountry event) {
    if (didSendEventClosure) didSendEventClosure(event);
}
