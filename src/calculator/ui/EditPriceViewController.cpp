#include "calculator/ui/EditPriceViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "calculator/ui/InputSaveButtonTableViewCell.h"
#include "calculator/ui/InputTableViewCell.h"
#include "platform/TextKey.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"
#include "platform/ui/TableView.h"

namespace {

constexpr int sectionHeaderHeight = 30;
constexpr int sectionHeaderInset = 15;
// Room kept below the field being edited when it is scrolled into view.
constexpr int fieldVisibleMargin = 70;
constexpr const char* sectionHeaderName = "sectionHeader";
constexpr const char* saveKey = TextKey::editInputSave;

QLabel* makeSectionHeader() {
    auto* header = PlainText::label(new QLabel);
    header->setObjectName(sectionHeaderName);
    // A long scope name wraps onto a second line rather than widening the form.
    header->setMinimumHeight(sectionHeaderHeight);
    header->setWordWrap(true);
    header->setFont(FontCatalogue::boldSystemFont(16));
    header->setContentsMargins(sectionHeaderInset, 0, sectionHeaderInset, 0);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, ColorCatalogue::named("backgroundColor", Qt::lightGray));
    palette.setColor(QPalette::WindowText, ColorCatalogue::named("primaryTextColor", Qt::black));
    header->setPalette(palette);
    return header;
}

}  // namespace

EditPriceViewController::EditPriceViewController(QWidget* parent)
    : BaseViewController(parent),
      backButton(new QToolButton(this)),
      titleLabel(PlainText::label(new QLabel(this))),
      inputTableView(new TableView(this)),
      reloadTimer(new QTimer(this)) {
    QPalette white = palette();
    white.setColor(QPalette::Window, ColorCatalogue::named("whiteColor", Qt::white));
    setPalette(white);

    auto* layout = BoxLayout::column(this, {0, 8, 0, 0}, 8);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 8, 0);
    top->addWidget(backButton);
    top->addWidget(titleLabel, 1);
    // Keeps the title centred over the screen.
    top->addSpacing(backButton->sizeHint().width());
    layout->addLayout(top);
    layout->addWidget(inputTableView, 1);

    setBackButton(backButton);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setFont(screenTitleFont());
    QPalette title = titleLabel->palette();
    title.setColor(QPalette::WindowText, screenTitleColor());
    titleLabel->setPalette(title);

    reloadTimer->setSingleShot(true);
    // Never before the second is up.
    reloadTimer->setTimerType(Qt::PreciseTimer);
    reloadTimer->setInterval(reloadDelayMs);
    connect(reloadTimer, &QTimer::timeout, this, [this] {
        inputTableView->reloadData();
        emit tableReloaded();
    });
    connect(backButton, &QToolButton::clicked, this,
            [this] { sendEvent(CalculatorEvent::EditPrice::didPressBackButton); });
    connect(inputTableView, &TableView::didSelectRow, this, [this](int row) {
        auto* cell = qobject_cast<InputTableViewCell*>(inputTableView->cellForRow(row));
        if (cell && canUserEditPrice) cell->inputTextField->setFocus(Qt::MouseFocusReason);
    });
}

EditPriceViewController::~EditPriceViewController() = default;

void EditPriceViewController::viewDidLoad() {
    Q_ASSERT(viewModel && viewModel->activeCalculationTab == activeCalculationTab);
    backButton->setText(QString());
    backButton->setAccessibleName(localized(TextKey::accessibilityBack));
    titleLabel->setText(QString::fromStdString(viewModel->title()));

    QPointer<EditPriceViewController> self = this;
    viewModel->onValueChanged = [self](int index) {
        if (self) self->redrawRow(index);
    };
    // What saving leaves out is known once the catalogue's figures are in.
    viewModel->onDefaultsLoaded = [self] {
        if (self && self->saveCell()) self->cellFor({Line::Kind::save, 0, 0}, self->saveCell());
    };
    viewModel->load();
    buildLines();
    inputTableView->setDataSource(
        [this] { return int(lines.size()); },
        [this](int row, QWidget* current) { return cellFor(lines[row], current); });
    inputTableView->reloadData();
    reloadTimer->start();
}

void EditPriceViewController::buildLines() {
    lines.clear();
    const std::size_t sections = viewModel->numberOfSections();
    for (std::size_t section = 0; section < sections; ++section) {
        const bool isSaveSection = section + 1 == sections;
        // Every section but the last, the save row's, has a header.
        if (!isSaveSection) lines.push_back({Line::Kind::header, section, 0});
        for (std::size_t row = 0; row < viewModel->numberOfRows(section); ++row) {
            lines.push_back({isSaveSection ? Line::Kind::save : Line::Kind::input, section, row});
        }
    }
}

QWidget* EditPriceViewController::cellFor(const Line& line, QWidget* current) {
    switch (line.kind) {
        case Line::Kind::header: {
            auto* header = qobject_cast<QLabel*>(current);
            if (!header || header->objectName() != sectionHeaderName) header = makeSectionHeader();
            // The catalogue's titles.
            header->setText(PlainText::outside(
                QString::fromStdString(viewModel->sectionAt(line.section)->title).toUpper()));
            return header;
        }
        case Line::Kind::input: {
            auto* cell = qobject_cast<InputTableViewCell*>(current);
            if (!cell) {
                cell = new InputTableViewCell;
                cell->inputTextField->installEventFilter(this);
                connect(cell, &InputTableViewCell::textFieldDidEndEditing, this,
                        &EditPriceViewController::textFieldDidEndEditing);
                connect(cell, &InputTableViewCell::textFieldShouldReturn, this,
                        &EditPriceViewController::textFieldShouldReturn);
            }
            configure(*cell, *viewModel->rowAt(line.section, line.row));
            return cell;
        }
        case Line::Kind::save: {
            auto* cell = qobject_cast<InputSaveButtonTableViewCell*>(current);
            if (!cell) {
                cell = new InputSaveButtonTableViewCell;
                connect(cell, &InputSaveButtonTableViewCell::saveButtonPressed, this,
                        &EditPriceViewController::saveButtonPressed);
            }
            const auto note = viewModel->leftOutOnSave();
            cell->configure(QtText::of(viewModel->texts(), saveKey), canUserEditPrice,
                            note ? QString::fromStdString(*note) : QString());
            return cell;
        }
    }
    return current;
}

void EditPriceViewController::configure(InputTableViewCell& cell, const EditPriceRow& row) {
    const auto refusal = viewModel->refusal(row.index);
    cell.configure(row.index, PlainText::outside(row.heading),
                   QString::fromStdString(viewModel->fieldText(row.index)), canUserEditPrice,
                   refusal ? std::optional(QString::fromStdString(*refusal)) : std::nullopt);
}

InputTableViewCell* EditPriceViewController::inputCell(int index) const {
    for (int row = 0; row < inputTableView->numberOfRows(); ++row) {
        auto* cell = qobject_cast<InputTableViewCell*>(inputTableView->cellForRow(row));
        if (cell && cell->tag() == index) return cell;
    }
    return nullptr;
}

InputSaveButtonTableViewCell* EditPriceViewController::saveCell() const {
    return qobject_cast<InputSaveButtonTableViewCell*>(
        inputTableView->cellForRow(inputTableView->numberOfRows() - 1));
}

QList<QLabel*> EditPriceViewController::sectionHeaders() const {
    QList<QLabel*> headers;
    for (int row = 0; row < inputTableView->numberOfRows(); ++row) {
        auto* header = qobject_cast<QLabel*>(inputTableView->cellForRow(row));
        if (header && header->objectName() == sectionHeaderName) headers.append(header);
    }
    return headers;
}

void EditPriceViewController::redrawRow(int index) {
    InputTableViewCell* cell = inputCell(index);
    const EditPriceRow* row = viewModel->inputRow(index);
    if (cell && row) configure(*cell, *row);
}

bool EditPriceViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            inputTableView->ensureWidgetVisible(field, 0, fieldVisibleMargin);
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void EditPriceViewController::textFieldDidEndEditing(InputTableViewCell* cell) {
    activeField = cell->inputTextField;
    viewModel->updateValue(cell->tag(), cell->inputTextField->text().toStdString());
    // The field shows the value as taken, in the language's form, or keeps the typed text
    // marked with its reason.
    if (const EditPriceRow* row = viewModel->inputRow(cell->tag())) {
        configure(*cell, *row);
        cell->inputTextField->setText(QString::fromStdString(viewModel->fieldText(row->index)));
    }
}

void EditPriceViewController::textFieldShouldReturn(InputTableViewCell* cell) {
    bool passed = false;
    for (int row = 0; row < inputTableView->numberOfRows(); ++row) {
        auto* next = qobject_cast<InputTableViewCell*>(inputTableView->cellForRow(row));
        if (!next) continue;
        if (passed) {
            next->inputTextField->setFocus(Qt::TabFocusReason);
            return;
        }
        passed = next == cell;
    }
    cell->inputTextField->clearFocus();
}

void EditPriceViewController::saveButtonPressed() {
    // An edit still under way is taken before the form is stored.
    if (QWidget* focused = focusWidget(); qobject_cast<QLineEdit*>(focused)) focused->clearFocus();
    if (viewModel->save()) {
        sendEvent(CalculatorEvent::EditPrice::didSave);
        return;
    }
    // Nothing is stored while a field is refused: the person is taken to the first one.
    for (int row = 0; row < inputTableView->numberOfRows(); ++row) {
        auto* cell = qobject_cast<InputTableViewCell*>(inputTableView->cellForRow(row));
        if (cell && viewModel->refusal(cell->tag())) {
            inputTableView->ensureWidgetVisible(cell->inputTextField, 0, fieldVisibleMargin);
            cell->inputTextField->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void EditPriceViewController::sendEvent(CalculatorEvent::EditPrice event) {
    if (didSendEventClosure) didSendEventClosure(event);
}
