#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "calculator/EditPriceViewModel.h"
#include "calculator/ui/CalculatorEvent.h"
#include "platform/ui/BaseViewController.h"

class InputSaveButtonTableViewCell;
class InputTableViewCell;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TableView;

// The price form of one scenario: its shown sections, each under an upper-case header,
// with a heading and an amount field per shown row, and the save row. Fields are
// read-only and save is disabled when `canUserEditPrice` is false. An edit is handed to
// the view model when its field ends editing; save stores the form and posts
// "ReCalculate". Save and back are its coordinator's to act on (didSendEventClosure).
// The coordinator sets `activeCalculationTab`, `canUserEditPrice` and `viewModel` (made
// for the same tab) before the screen is loaded.
//
// The table is built when the screen is loaded and reloaded once, one second later
// (tableReloaded); a catalogue default that arrives in between is drawn into its row as it
// arrives. Tab and Return move to the next shown field; Return in the last one ends
// editing. Main thread only.
class EditPriceViewController final : public BaseViewController {
    Q_OBJECT

public:
    static constexpr int reloadDelayMs = 1000;

    explicit EditPriceViewController(QWidget* parent = nullptr);
    ~EditPriceViewController() override;

    CalculationTab activeCalculationTab = CalculationTab::current;
    bool canUserEditPrice = false;
    std::shared_ptr<EditPriceViewModel> viewModel;
    std::function<void(CalculatorEvent::EditPrice)> didSendEventClosure;

    QToolButton* backButton;
    QLabel* titleLabel;
    TableView* inputTableView;
    QTimer* reloadTimer;
    // The text field last edited.
    QPointer<QLineEdit> activeField;

    // The input row showing the row with this input index (a field's tag); nullptr when
    // that row is not shown.
    InputTableViewCell* inputCell(int index) const;
    InputSaveButtonTableViewCell* saveCell() const;
    // The section headers as shown, top to bottom.
    QList<QLabel*> sectionHeaders() const;

signals:
    void tableReloaded();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One line of the table: a section's header, one of its rows, or the save row.
    struct Line {
        enum class Kind { header, input, save } kind;
        std::size_t section;
        std::size_t row;
    };

    void buildLines();
    QWidget* cellFor(const Line& line, QWidget* current);
    void configure(InputTableViewCell& cell, const EditPriceRow& row);
    void textFieldDidEndEditing(InputTableViewCell* cell);
    void textFieldShouldReturn(InputTableViewCell* cell);
    void redrawRow(int index);
    void saveButtonPressed();
    void sendEvent(CalculatorEvent::EditPrice event);

    std::vector<Line> lines;
};
