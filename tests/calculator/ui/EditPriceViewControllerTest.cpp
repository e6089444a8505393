#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "CalculatorScreens.h"
#include "StandinProcess.h"
#include "TypedNumbers.h"
#include "UiTestSupport.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EditPriceViewController.h"
#include "calculator/ui/InputSaveButtonTableViewCell.h"
#include "calculator/ui/InputTableViewCell.h"
#include "platform/NotificationCenter.h"
#include "platform/NumberText.h"
#include "platform/NumberWriter.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/RefusedField.h"
#include "platform/ui/TableView.h"

// The price form over the stand-in's catalogue, opened by the tab coordinator over the
// calculator and driven by clicks and key presses.

using CalculatorScreens::Flow;
using CalculatorScreens::FlowOverStandin;
using CalculatorScreens::type;
using UiTestSupport::tap;

namespace {

// The form of a tab, opened by the coordinator over the calculator, with its catalogue
// defaults written.
EditPriceViewController* openForm(Flow& flow, CalculationTab tab, bool canUserEditPrice) {
    flow.tabs->showEditPrice(tab, canUserEditPrice);
    auto* form = flow.waitForTop<EditPriceViewController>();
    const bool loaded =
        form && QTest::qWaitFor([form] { return !form->viewModel->isLoadingDefaults(); },
                                UiTestSupport::patienceMs);
    return loaded ? form : nullptr;
}

QStringList headerTexts(const EditPriceViewController& form) {
    QStringList texts;
    for (const QLabel* header : form.sectionHeaders())
        texts.append(header->text());
    return texts;
}

QList<int> shownIndices(const EditPriceViewController& form) {
    QList<int> indices;
    for (int row = 0; row < form.inputTableView->numberOfRows(); ++row) {
        if (auto* cell = qobject_cast<InputTableViewCell*>(form.inputTableView->cellForRow(row)))
            indices.append(cell->tag());
    }
    return indices;
}

// Counts the "ReCalculate" posts while it lives.
struct ReCalculateCount {
    ReCalculateCount() {
        token = NotificationCenter::defaultCenter().addObserver(
            "ReCalculate", [this](const Notification&) { ++posts; });
    }
    ~ReCalculateCount() { NotificationCenter::defaultCenter().removeObserver(token); }
    int posts = 0;
    NotificationCenter::Token token;
};

}  // namespace

class EditPriceViewControllerTest final : public QObject {
    Q_OBJECT

private slots:
    void readOnlyBeforeAnyCalculation();
    void showsTheTabsSectionsWithCatalogueDefaults_data();
    void showsTheTabsSectionsWithCatalogueDefaults();
    void editIsTakenWhenItsFieldEndsEditing();
    void typedPricesReadAsTheLanguageWritesThem();
    void theFutureFormSaysWhatSavingLeavesOut();
    void saveStoresTheWholeFormAndBackStoresNothing();
    void returnWalksTheShownFieldsAndARowClickFocusesItsField();
};

void EditPriceViewControllerTest::readOnlyBeforeAnyCalculation() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    CalculatorViewController* calculator = flow.calculator();
    QVERIFY(calculator);
    tap(*calculator->editPriceButton);
    auto* form = flow.waitForTop<EditPriceViewController>();
    QVERIFY(form);
    QCOMPARE(form->activeCalculationTab, CalculationTab::current);
    QVERIFY(!form->canUserEditPrice);
    QCOMPARE(form->titleLabel->text(), QString("Input (in €)"));
    QVERIFY(form->backButton->text().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!form->viewModel->isLoadingDefaults(), UiTestSupport::patienceMs);

    // The catalogue's figures are shown, but nothing can be typed or saved.
    InputTableViewCell* cell = form->inputCell(15);
    QVERIFY(cell);
    QCOMPARE(cell->inputTextField->text(), QString("800"));
    for (const int index : shownIndices(*form))
        QVERIFY(form->inputCell(index)->inputTextField->isReadOnly());
    QTest::keyClicks(cell->inputTextField, "9");
    QCOMPARE(cell->inputTextField->text(), QString("800"));
    QPushButton* save = form->saveCell()->saveButton;
    QVERIFY(!save->isEnabled());
    QCOMPARE(UiTestSupport::colorAt(*save, QPoint(save->width() / 2, 4)),
             *ColorCatalogue::named("disableButtonColor"));
    UiTestSupport::screenshot(flow.window, "EditPriceViewController-readOnly");

    tap(*form->backButton);
    QCOMPARE(flow.waitForTop<CalculatorViewController>(), calculator);
    QVERIFY(!UserEditedPriceInput(UserDefaults::standard()).currentEditedPrice());
}

void EditPriceViewControllerTest::showsTheTabsSectionsWithCatalogueDefaults_data() {
    QTest::addColumn<CalculationTab>("tab");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("current tab: our reusables, the competitor's two scopes")
        << CalculationTab::current
        << QStringList{"DODADIR AZ DIGITAL SCOPE", "RIDIV(O4) FIBRE SCOPE",
                       "COMPETITOR REUSABLE SCOPE", "COMPETITOR SINGLE-USE SCOPE"}
        << QList<int>{1, 2, 5, 6, 12, 15} << QStringList{"30", "100", "25", "50", "35", "800"};
    QTest::newRow("future tab: our reusables and our single-use scope")
        << CalculationTab::future
        << QStringList{"DODADIR AZ DIGITAL SCOPE", "RIDIV(O4) FIBRE SCOPE",
                       "VELMORA SINGLE-USE SCOPE"}
        << QList<int>{1, 2, 5, 6, 8} << QStringList{"25", "120", "20", "60", "850"};
}

void EditPriceViewControllerTest::showsTheTabsSectionsWithCatalogueDefaults() {
    QFETCH(CalculationTab, tab);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, indices);
    QFETCH(QStringList, values);
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    QElapsedTimer opened;
    opened.start();
    auto* form = openForm(flow, tab, true);
    QVERIFY(form);
    QSignalSpy reloads(form, &EditPriceViewController::tableReloaded);

    QCOMPARE(headerTexts(*form), headers);
    QCOMPARE(shownIndices(*form), indices);
    for (qsizetype at = 0; at < indices.size(); ++at) {
        InputTableViewCell* cell = form->inputCell(indices[at]);
        QCOMPARE(cell->inputTextField->text(), values[at]);
        QVERIFY(!cell->inputTextField->isReadOnly());
        QCOMPARE(cell->headingLabel->text(),
                 QString::fromStdString(form->viewModel->inputRow(indices[at])->heading));
    }
    QLabel* header = form->sectionHeaders().first();
    QCOMPARE(header->height(), 30);
    QVERIFY(header->font().bold());
    QCOMPARE(header->font().pointSize(), 16);
    QCOMPARE(UiTestSupport::colorAt(*header, QPoint(header->width() - 4, 4)),
             *ColorCatalogue::named("backgroundColor"));
    QPushButton* save = form->saveCell()->saveButton;
    QCOMPARE(save->text(), QString("Save"));
    QVERIFY(save->isEnabled());
    QCOMPARE(UiTestSupport::colorAt(*save, QPoint(save->width() / 2, 4)),
             *ColorCatalogue::named("enableButtonColor"));

    // One reload, one second after opening, and no other.
    QVERIFY(reloads.count() == 1 || reloads.wait(10000));
    QVERIFY(opened.elapsed() >= EditPriceViewController::reloadDelayMs);
    QVERIFY(form->reloadTimer->isSingleShot());
    QVERIFY(!form->reloadTimer->isActive());
    QCOMPARE(reloads.count(), 1);
    QCOMPARE(shownIndices(*form), indices);
}

void EditPriceViewControllerTest::editIsTakenWhenItsFieldEndsEditing() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    auto* form = openForm(flow, CalculationTab::current, true);
    QVERIFY(form);
    QLineEdit* field = form->inputCell(12)->inputTextField;
    QCOMPARE(field->text(), QString("35"));

    type(*field, "1250");
    QCOMPARE(form->viewModel->inputRow(12)->value, std::string("35"));  // not before the end
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form->viewModel->inputRow(12)->value, std::string("1250"));
    QCOMPARE(field->text(), QString("1250"));
    QCOMPARE(form->activeField.data(), field);
}

// The same table of typed texts as the reader's, typed into the future single-use price in
// each language: the number meant is stored in the plain form and shown in the language's
// form; anything else stays in the field as typed, marked with its reason, and the form
// cannot be saved until it is mended.
void EditPriceViewControllerTest::typedPricesReadAsTheLanguageWritesThem() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    ReCalculateCount reCalculate;
    for (size_t at = 0; at < TypedNumbers::languages.size(); ++at) {
        const char* language = TypedNumbers::languages[at];
        AppDependencies::standardLocalization().setLanguage(language);
        const NumberReader reader(language);
        for (const auto& row : TypedNumbers::rows) {
            const QString where = QString("%1: %2").arg(language, row.rule);
            auto* form = openForm(flow, CalculationTab::future, true);
            QVERIFY2(form, qPrintable(where));
            InputTableViewCell* cell = form->inputCell(8);
            QLineEdit* field = cell->inputTextField;
            type(*field, QString::fromStdString(row.typed));
            QTest::keyClick(field, Qt::Key_Return);
            if (const auto* value = std::get_if<double>(&row.readings[at])) {
                QVERIFY2(!RefusedField::isMarked(*field), qPrintable(where));
                QCOMPARE(form->viewModel->inputRow(8)->value, NumberReader::plain(*value));
                QCOMPARE(field->text(), QString::fromStdString(reader.fieldText(*value)));
                QVERIFY2(cell->refusalLabel->isHidden(), qPrintable(where));
                tap(*form->backButton);
                QVERIFY(flow.waitForTop<CalculatorViewController>());
                continue;
            }
            QVERIFY2(RefusedField::isMarked(*field), qPrintable(where));
            QCOMPARE(field->text(), QString::fromStdString(row.typed));
            QCOMPARE(form->viewModel->inputRow(8)->value, std::string("850"));
            QVERIFY2(cell->refusalLabel->isVisible(), qPrintable(where));
            QCOMPARE(cell->refusalLabel->text().toStdString(), *form->viewModel->refusal(8));
            QCOMPARE(field->accessibleDescription(), cell->refusalLabel->text());
            // Save takes the person to the marked field and stores nothing.
            tap(*form->saveCell()->saveButton);
            QCOMPARE(flow.top<EditPriceViewController>(), form);
            QVERIFY(field->hasFocus());
            QVERIFY(!UserEditedPriceInput(UserDefaults::standard()).futureEditedPrice());
            tap(*form->backButton);
            QVERIFY(flow.waitForTop<CalculatorViewController>());
        }
    }
    QCOMPARE(reCalculate.posts, 0);
    AppDependencies::standardLocalization().setLanguage("en");
}

// Saving the future form drops the competitor's new capital from the future capital (an
// edited form counts the maker's scopes only): the form says so, with the figure, before
// the person saves it.
void EditPriceViewControllerTest::theFutureFormSaysWhatSavingLeavesOut() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    auto* future = openForm(flow, CalculationTab::future, true);
    QVERIFY(future);
    QLabel* note = future->saveCell()->noteLabel;
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(QString::fromStdString(NumberWriter("en").amount(
                 "€", NumberText::decimalOrZero(future->viewModel->inputRow(14)->value)))),
             qPrintable(note->text()));
    tap(*future->backButton);
    QVERIFY(flow.waitForTop<CalculatorViewController>());
    auto* current = openForm(flow, CalculationTab::current, true);
    QVERIFY(current);
    QVERIFY(current->saveCell()->noteLabel->isHidden());
}

void EditPriceViewControllerTest::saveStoresTheWholeFormAndBackStoresNothing() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    ReCalculateCount reCalculate;

    auto* form = openForm(flow, CalculationTab::future, true);
    QVERIFY(form);
    type(*form->inputCell(8)->inputTextField, "1350");
    tap(*form->backButton);
    QVERIFY(flow.waitForTop<CalculatorViewController>());
    QVERIFY(!UserEditedPriceInput(UserDefaults::standard()).futureEditedPrice());
    QCOMPARE(reCalculate.posts, 0);

    // Opened again, the form starts from the catalogue; an edit left in its field when save
    // is pressed is stored too.
    form = openForm(flow, CalculationTab::future, true);
    QVERIFY(form);
    QCOMPARE(form->inputCell(8)->inputTextField->text(), QString("850"));
    type(*form->inputCell(8)->inputTextField, "1350");
    tap(*form->saveCell()->saveButton);
    QVERIFY(flow.waitForTop<CalculatorViewController>());
    QCOMPARE(reCalculate.posts, 1);
    const auto saved = UserEditedPriceInput(UserDefaults::standard()).futureEditedPrice();
    QVERIFY(saved);
    QCOMPARE(saved->sections.size(), size_t(6));
    QCOMPARE(saved->sections[2].rows[0].value, std::string("1350"));
    // Sections the future tab does not show are stored with their catalogue figures.
    QCOMPARE(saved->sections[4].rows[0].value, std::string("800"));
    QVERIFY(!UserEditedPriceInput(UserDefaults::standard()).currentEditedPrice());

    // The stored form is what the tab shows next time.
    form = openForm(flow, CalculationTab::future, true);
    QVERIFY(form);
    QCOMPARE(form->inputCell(8)->inputTextField->text(), QString("1350"));
}

void EditPriceViewControllerTest::returnWalksTheShownFieldsAndARowClickFocusesItsField() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    flow.window.resize(390, 360);  // too short for the whole form
    auto* form = openForm(flow, CalculationTab::current, true);
    QVERIFY(form);
    const QList<int> walk = shownIndices(*form);

    form->inputCell(walk.first())->inputTextField->setFocus(Qt::MouseFocusReason);
    for (qsizetype at = 1; at < walk.size(); ++at) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QLineEdit* field = form->inputCell(walk[at])->inputTextField;
        QCOMPARE(QApplication::focusWidget(), field);
        const QRect shown(field->mapTo(form->inputTableView->viewport(), QPoint(0, 0)),
                          field->size());
        QVERIFY(form->inputTableView->viewport()->rect().contains(shown));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));

    form->inputTableView->verticalScrollBar()->setValue(0);
    InputTableViewCell* first = form->inputCell(walk.first());
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier,
                      first->headingLabel->geometry().center());
    QVERIFY(first->inputTextField->hasFocus());
}

VELMORA_UI_TEST_MAIN(EditPriceViewControllerTest)
#include "EditPriceViewControllerTest.moc"
