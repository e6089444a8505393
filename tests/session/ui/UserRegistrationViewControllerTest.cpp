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
    QLineEdit* field(int row) const { return screen->fieldCell(row)->textField; }
    void type(int row, const QString& text) {
        field(row)->setFocus();
        field(row)->selectAll();
        QTest::keyClick(field(row), Qt::Key_Delete);
        QTest::keyClicks(field(row), text);
    }
    void save() { UiTestSupport::tap(*screen->buttonCell()->saveButton); }
    QString message() const {
        auto* cell = screen->buttonCell();
        return cell->errorLabel->isVisible() ? cell->errorLabel->text() : QString();
    }
    // The save button's background, beside its title.
    QColor saveColor() const {
        QPushButton* button = screen->buttonCell()->saveButton;
        return UiTestSupport::colorAt(*button, QPoint(4, button->height() / 2));
    }
    int gapAboveSave() const {
        auto* cell = screen->buttonCell();
        return cell->saveButton->geometry().top() - cell->errorView->geometry().top();
    }
    bool allFieldsIn(const char* colorName) const {
        for (int row = 0; row < 4; ++row) {
            if (field(row)->palette().color(QPalette::Text) != *ColorCatalogue::named(colorName)) {
                return false;
            }
        }
        return true;
    }
};

void chooseCountry(std::any country) {
    NotificationCenter::defaultCenter().post(SelectCountryViewModel::didCountrySelect,
                                             std::move(country));
}

}  // namespace

class UserRegistrationViewControllerTest final : public QObject {
    Q_OBJECT

private slots:
    void showsFourFieldRowsAndTheButtonRow();
    void saveNamesTheFirstWrongFieldInOrder();
    void chosenCountryEnablesSaveAndAbsentOneEmptiesIt();
    void countryButtonAndSignInWordsSendTheirEvents();
};

void UserRegistrationViewControllerTest::showsFourFieldRowsAndTheButtonRow() {
    RegistrationScreen form;
    QVERIFY(form.window.isNavigationBarHidden());
    QCOMPARE(form.screen->tableView->numberOfRows(), 5);
    const QStringList captions = {"First Name", "Last Name", "Email Address", "Country"};
    for (int row = 0; row < 4; ++row) {
        auto* cell = form.screen->fieldCell(row);
        QCOMPARE(cell->captionLabel->text(), captions[row]);
        QCOMPARE(cell->textField->placeholderText(), captions[row]);
        const bool country = row == 3;
        QCOMPARE(cell->countryButton->isVisible(), country);
        QCOMPARE(cell->arrowImageView->isVisible(), country);
        QCOMPARE(cell->textField->isReadOnly(), country);
    }
    auto* buttons = form.screen->buttonCell();
    QCOMPARE(buttons->height(), RegisterButtonTableViewCell::rowHeight);
    QCOMPARE(buttons->saveButton->text(), QString("Save"));
    QCOMPARE(buttons->alreadyAccountLabel->text(), QString("Already have an account? Sign in"));
    QCOMPARE(buttons->alreadyAccountLabel->linkLength(), 7);
    QVERIFY(form.message().isEmpty());
    QCOMPARE(form.gapAboveSave(), RegisterButtonTableViewCell::gapWithoutError);
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("disableButtonColor"));
    QVERIFY(form.allFieldsIn("primaryTextColor"));
    UiTestSupport::screenshot(form.window, "UserRegistrationViewController");
}

void UserRegistrationViewControllerTest::saveNamesTheFirstWrongFieldInOrder() {
    // Each step types into one row (or nothing) and presses Save.
    struct Step {
        const char* rule;
        int row;
        QString text;
        QString message;
    };
    const Step steps[] = {
        {"an empty form reports the first name", -1, {}, "Please enter first name"},
        {"with a first name the last name is next", 0, "Anna", "Please enter last name"},
        {"with both names the empty address is next", 1, "Berger", "Please enter valid E-mail id"},
        {"an address with one letter after the last dot is wrong", 2, "anna@velmora-demo.c",
         "Please enter valid E-mail id"},
        {"with a valid address the country is next", 2, "anna@velmora-demo.com",
         "Please select country"},
    };
    RegistrationScreen form;
    for (const auto& step : steps) {
        const QByteArray rule = step.rule;
        if (step.row >= 0) form.type(step.row, step.text);
        form.save();
        QTRY_COMPARE(form.message(), step.message);
        QVERIFY2(form.allFieldsIn("errorColor"), rule);
        QTRY_COMPARE(form.gapAboveSave(), RegisterButtonTableViewCell::gapWithError);
    }
    // Every field but the country is right: typing still shows the disabled look.
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("disableButtonColor"));
    UiTestSupport::screenshot(form.window, "UserRegistrationViewController-error");

    chooseCountry(std::string("France"));
    QCOMPARE(form.field(3)->text(), QString("France"));
    form.save();
    QTRY_VERIFY(form.message().isEmpty());
    QVERIFY(form.allFieldsIn("primaryTextColor"));
    QTRY_COMPARE(form.gapAboveSave(), RegisterButtonTableViewCell::gapWithoutError);
    QVERIFY(form.events.empty());  // a passing form goes nowhere
}

void UserRegistrationViewControllerTest::chosenCountryEnablesSaveAndAbsentOneEmptiesIt() {
    RegistrationScreen form;
    form.type(0, "Sam");
    form.type(1, "Jones");
    form.type(2, "sam.jones@velmora-demo.com");
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("disableButtonColor"));

    chooseCountry(std::string("United Kingdom"));
    QCOMPARE(form.field(3)->text(), QString("United Kingdom"));
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("enableButtonColor"));
    // The typed rows keep their text through the redraw.
    QCOMPARE(form.field(2)->text(), QString("sam.jones@velmora-demo.com"));

    chooseCountry({});
    QVERIFY(form.field(3)->text().isEmpty());
    QCOMPARE(form.saveColor(), *ColorCatalogue::named("disableButtonColor"));
}

void UserRegistrationViewControllerTest::countryButtonAndSignInWordsSendTheirEvents() {
    RegistrationScreen form;
    UiTestSupport::tap(*form.screen->fieldCell(3)->countryButton);
    LinkLabel* prompt = form.screen->buttonCell()->alreadyAccountLabel;
    QTest::mouseClick(prompt, Qt::LeftButton, Qt::NoModifier, prompt->characterRect(1).center());
    QTest::mouseClick(prompt, Qt::LeftButton, Qt::NoModifier,
                      prompt->characterRect(prompt->linkStart()).center());
    QCOMPARE(form.events,
             (std::vector<Event::Registration>{Event::Registration::openSelectCountryScreen,
                                               Event::Registration::openLoginScreen}));
}

VELMORA_UI_TEST_MAIN(UserRegistrationViewControllerTest)
#include "UserRegistrationViewControllerTest.moc"
