#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QToolButton>

#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "calculator/ui/CalculatorViewController.h"
#include "platform/ui/ImageCatalogue.h"
#include "session/ui/LoginViewController.h"

// The application on a screen at 200 %: pictures and icons are drawn for the screen's
// pixels from their SVG, not scaled up from pictures made for 100 %.

namespace {

// Every window of this program is on a screen at 200 %; set before the application starts.
[[maybe_unused]] const bool atTwoHundredPercent = qputenv("QT_SCALE_FACTOR", "2");

// The SVG drawn straight into `pixels` (square) for a screen at 200 %, as a sharp icon
// must look.
QImage drawnAt(const char* name, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QString(":/images/%1.svg").arg(name)).render(&painter);
    painter.end();
    image.setDevicePixelRatio(2);
    return image;
}

}  // namespace

class HighDpiTest final : public QObject {
    Q_OBJECT

private slots:
    void picturesOfTheSignInScreenHaveTwoPixelsPerPoint();
    void iconsOfTheCalculatorAreDrawnForTheScreen();
};

void HighDpiTest::picturesOfTheSignInScreenHaveTwoPixelsPerPoint() {
    UiTestSupport::App app;
    QVERIFY(app.shown);
    QCOMPARE(app.window.devicePixelRatio(), 2.0);
    auto* login = app.waitForTop<LoginViewController>();
    QVERIFY(login);

    const QPixmap shot = app.window.grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), app.window.size() * 2);
    QVERIFY(shot.save(UiTestSupport::screenshotPath("LoginViewController-200.png")));

    const QPixmap logo = login->logoImageView->pixmap();
    QCOMPARE(logo.devicePixelRatio(), 2.0);
    QCOMPARE(logo.size(), QSize(400, 108));
}

void HighDpiTest::iconsOfTheCalculatorAreDrawnForTheScreen() {
    CalculatorScreens::Flow flow;
    CalculatorViewController* screen = flow.calculator();
    QVERIFY(screen);
    UiTestSupport::screenshot(flow.window, "CalculatorViewController-200");

    // The icon a button draws at 200 %: twice its size in pixels, the same pixels as the
    // SVG drawn at that size.
    for (QToolButton* button : {screen->backButton, screen->shareButton}) {
        const QSize points = button->iconSize();
        const QPixmap drawn = button->icon().pixmap(points, button->devicePixelRatio());
        QCOMPARE(drawn.devicePixelRatio(), 2.0);
        QCOMPARE(drawn.size(), points * 2);
    }
    const QPixmap back =
        screen->backButton->icon().pixmap(QSize(22, 22), screen->backButton->devicePixelRatio());
    QCOMPARE(back.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             drawnAt("back", 44));
    // And the tab pictures, made at the button's size for the screen's pixels.
    const QPixmap tab = screen->currentButton->icon().pixmap(screen->currentButton->size(), 2.0);
    QCOMPARE(tab.size(), screen->currentButton->size() * 2);
}

VELMORA_UI_TEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"
