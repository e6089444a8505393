/*
 * Drives the registration form and checks its rows, the order in which Save reports empty or wrong
 * fields, the colours and spacing of the error state, and the events it sends. RegistrationScreen
 * presents a UserRegistrationViewController on the shared registration form and the default
 * notification centre; its helpers replace a row's text, tap Save and read the button row's
 * message, colour and gap. A country is chosen by posting the same notification the country picker
 * posts, so the form fills its read-only country row from that payload.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "UiTestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "session/SelectCountryViewModel.h"
#include "session/ui/RegisterButtonTableViewCell.h"
#include "session/ui/UserRegistrationTableViewCell.h"
#include "session/ui/UserRegistrationViewController.h"

namespace {

struct RegistrationScreen
    : UiTestSupport::Presented<UserRegistrationViewController, Event::Registration> {
    RegistrationScreen()
        : Presented(std::make_unique<UserRegistrationViewModel>(
              UserRegistrationForm::shared(), NotificationCenter::defaultCenter())) {}
    // Rows 0 to 3 are the field rows; the button row is read through buttonCell().
    QLineEdit* field(int row) const { return screen->fieldCell(row)->textField; }
    // Selects and deletes any text first, so the field ends up holding exactly the given text.
    void type(int row, const QString& text) {
        field(row)->setFocus();
        field(row)->selectAll();
        QTest::keyClick(field(row), Qt::Key_Delete);
        QTest::keyClicks(field(row), text);
    }
    void save() { UiTestSupport::tap(*screen->buttonCell()->saveButton); }
    QString message() const {
        auto* cell = screen->buttonCell();
        // A hidden label counts as no message even if it still holds text.
        return cell->errorLabel->isVisible() ? cell->errorLabel->text() : QString();
    }
    // The save button's background, beside its title.
    QColor saveColor() const {
        QPushButton* button = screen->buttonCell()->saveButton;
        return UiTestSupport::colorAt(*button, QPoint(4, button->height() / 2));
    }
    int gapAboveSave() const {
        auto* cell = screen->buttonCell();
        // The distance from the error view's top to the button's top, which is the error view's
        // height plus spacing, so it changes when the error shows.
        return cell->saveButton->geometry().top() - cell->errorView->geometry().top();
    }
    bool allFieldsIn(const char* colorName) const {
        for (int row = 0; row < 4; ++row) {
            // Stops at the first of the four field rows whose text colour differs.
            if (field(row)->palette().color(QPalette::Text) != *ColorCatalogue::named(colorName)) {
                return false;
            }
        }
        return true;
    }
};

// An empty std::any stands for no country and clears the row; a std::string names the chosen
// country.
void chooseCountry(std::any country) {
    NotificationCenter::defaultCenter().post(SelectCountryViewModel::didCountrySelect,
                                             std::move(country));
}

}  // namespace

class UserRegistrationViewControllerTest final : public QObject {
    Q_OBJECT

private slots:
    void showsFourFieldRowsAndTheButtonRow();
    void saveNamesTheFirstWrongFieldInOrder_data();
    void saveNamesTheFirstWrongFieldInOrder();
    void chosenCountryEnablesSaveAndAbsentOneEmptiesIt();
    void countryButtonAndSignInWordsSendTheirEvents();
};

void UserRegistrationViewControllerTest::showsFourFieldRowsAndTheButtonRow() {
    RegistrationScreen form;
    QVERIFY(form.shown);
    QVERIFY(form.window.isNavigationBarHidden());
    // Four field rows plus the row holding the buttons.
    QCOMPARE(form.screen->tableView->numberOfRows(), 5);
    const QStringList captions = {"First Name", "Last Name", "Email Address", "Country"};
    for (int row = 0; row < 4; ++row) {
        auto* cell = form.screen->fieldCell(row);
        QCOMPARE(cell->captionLabel->text(), captions[row]);
        QCOMPARE(cell->textField->placeholderText(), captions[row]);
        // Only row 3, the country row, shows the button and arrow and is read-only, since its text
        // comes from the picker.
        const bool country = row == 3;
        QCOMPARE(cell->countryButton->isVisible(), country);
        QCOMPARE(cell->arrowImageView->isVisible(), country);
        QCOMPARE(cell->textField->isReadOnly(), country);
    }
    auto* buttons = form.screen->buttonCell();
    QCOMPARE(buttons->height(), RegisterButtonTableViewCell::rowHeight);
    QCOMPARE(buttons->saveButton->text(), QString("Save"));
    QCOMPARE(buttons->alreadyAccountLabel->text(), QString("Already have an account? Sign in"));
    // The link covers "Sign in", seven characters.
    QCOMPARE(buttons->alreadyAccountLabel->linkLength(), 7);
    QVERIFY(form.message().isEmpty());
    QCOMPARE(form.gapAboveSave(), RegisterButtonTableViewCell::gapWithoutError);
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("disableButtonColor"));
    QVERIFY(form.allFieldsIn("primaryTextColor"));
    UiTestSupport::screenshot(form.window, "UserRegistrationViewController");
}

void UserRegistrationViewControllerTest::saveNamesTheFirstWrongFieldInOrder_data() {
    // The rows typed, from the first, whether a country was chosen, and what Save says.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("country");
    QTest::addColumn<QString>("message");
    QTest::newRow("an empty form reports the first name")
        << QStringList{} << false << "Please enter first name";
    QTest::newRow("with a first name the last name is next")
        << QStringList{"Anna"} << false << "Please enter last name";
    QTest::newRow("with both names the empty address is next")
        << QStringList{"Anna", "Berger"} << false << "Please enter valid E-mail id";
    // A single letter after the last dot fails the address check, as the sign-in screen also
    // treats it.
    QTest::newRow("an address with one letter after the last dot is wrong")
        << QStringList{"Anna", "Berger", "anna@velmora-demo.c"} << false
        << "Please enter valid E-mail id";
    QTest::newRow("with a valid address the country is next")
        << QStringList{"Anna", "Berger", "anna@velmora-demo.com"} << false
        << "Please select country";
    QTest::newRow("a complete form passes and goes nowhere")
        << QStringList{"Anna", "Berger", "anna@velmora-demo.com"} << true << "";
}

void UserRegistrationViewControllerTest::saveNamesTheFirstWrongFieldInOrder() {
    QFETCH(QStringList, typed);
    QFETCH(bool, country);
    QFETCH(QString, message);
    RegistrationScreen form;
    QVERIFY(form.shown);
    for (int row = 0; row < typed.size(); ++row)
        form.type(row, typed[row]);
    // The country comes by notification, never by typing, since the field is read-only.
    if (country) {
        chooseCountry(std::string("France"));
        QCOMPARE(form.field(3)->text(), QString("France"));
    }
    form.save();
    // An empty expected message stands for a form that passes: no error, normal colours and no
    // event.
    if (message.isEmpty()) {
        QTRY_VERIFY(form.message().isEmpty());
        QVERIFY(form.allFieldsIn("primaryTextColor"));
        QTRY_COMPARE(form.gapAboveSave(), RegisterButtonTableViewCell::gapWithoutError);
        QVERIFY(form.events.empty());
        return;
    }
    QTRY_COMPARE(form.message(), message);
    // Every field turns to the error colour, not only the one named.
    QVERIFY(form.allFieldsIn("errorColor"));
    QTRY_COMPARE(form.gapAboveSave(), RegisterButtonTableViewCell::gapWithError);
    // Whatever is typed, a refused form keeps the disabled look.
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("disableButtonColor"));
    // Only the row that stops at the country takes a screenshot.
    if (typed.size() == 3 && !country) {
        UiTestSupport::screenshot(form.window, "UserRegistrationViewController-error");
    }
}

void UserRegistrationViewControllerTest::chosenCountryEnablesSaveAndAbsentOneEmptiesIt() {
    RegistrationScreen form;
    QVERIFY(form.shown);
    form.type(0, "Sam");
    form.type(1, "Jones");
    form.type(2, "sam.jones@velmora-demo.com");
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("disableButtonColor"));

    // Once all four rows are filled the button turns enabled.
    chooseCountry(std::string("United Kingdom"));
    QCOMPARE(form.field(3)->text(), QString("United Kingdom"));
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("enableButtonColor"));
    // The typed rows keep their text through the redraw.
    QCOMPARE(form.field(2)->text(), QString("sam.jones@velmora-demo.com"));

    // An empty payload clears the country and disables the button again.
    chooseCountry({});
    QVERIFY(form.field(3)->text().isEmpty());
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("disableButtonColor"));
}

void UserRegistrationViewControllerTest::countryButtonAndSignInWordsSendTheirEvents() {
    RegistrationScreen form;
    QVERIFY(form.shown);
    UiTestSupport::tap(*form.screen->fieldCell(3)->countryButton);
    LinkLabel* prompt = form.screen->buttonCell()->alreadyAccountLabel;
    // Character 1 lies inside "Already", outside the link, so this click adds no event.
    QTest::mouseClick(prompt, Qt::LeftButton, Qt::NoModifier, prompt->characterRect(1).center());
    QTest::mouseClick(prompt, Qt::LeftButton, Qt::NoModifier,
                      prompt->characterRect(prompt->linkStart()).center());
    // The list holds exactly the country button's event followed by the sign-in link's, which
    // shows the first click sent nothing.
    QCOMPARE(form.events,
             (std::vector<Event::Registration>{Event::Registration::openSelectCountryScreen,
                                               Event::Registration::openLoginScreen}));
}

VELMORA_UI_TEST_MAIN(UserRegistrationViewControllerTest)
#include "UserRegistrationViewControllerTest.moc"
