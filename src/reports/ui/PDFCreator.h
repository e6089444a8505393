#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextLookup.h"

class QPainter;
class QPdfWriter;
class QWidget;

// Composes the one-page report: the logo, the title band, the chart picture, the details
// picture below it (cut at the page edge) and, when there is one, the contact text eight
// times up the page. The page is the screen's width by one and a half times its height,
// in points. A picture is an image whose device pixel ratio gives its natural size in
// points (QImage::deviceIndependentSize); pictures taken at ratio 2 print sharply and
// are drawn at the same rectangles. With `assumptions`, the pages after the first list
// them under their title; without, the report is the one page. Main thread.
class PDFCreator final {
public:
    static constexpr QSizeF defaultScreenSize{390, 844};
    static constexpr double contactCopies = 8;

    // The title is always "Calculator.Chart.Button" in `texts`.
    PDFCreator(const TextLookup& texts, QImage image, QString contactInfo, QImage contentView,
               QSizeF screenSize = defaultScreenSize);

    QString title;
    QImage image;
    QString contactInfo;
    QImage contentView;
    double headingFontSize = 18.0;
    // The image resource drawn as the logo.
    std::string logoName = "logo";
    // The prices the figures rest on: a heading per scenario and its lines, under
    // `assumptionsTitle`; drawn from the second page on when there are any.
    QString assumptionsTitle;
    std::vector<std::pair<QString, QStringList>> assumptions;

    QSizeF pageSize() const;
    // The title's font, sized in points of the page whatever the device.
    QFont titleFont() const;
    // Where the title ends (B): the chart picture starts 18 points below it.
    qreal titleBottom() const;
    // The PDF document, with Title, Creator "Velmora" and Author "Velmora" in its
    // information. Without a "logo" image the logo is left out.
    QByteArray makePDFData() const;

    // A picture of the whole widget as it shows now, at `scale` pixels per point; an
    // empty picture (0 x 0) when the widget has no size.
    static QImage snapshot(QWidget& view, qreal scale = 2);
    // A picture of a widget that is not on screen, laid out at `size` first: a hidden
    // widget keeps the layout it had when it was last shown, so it is shown off screen
    // for the picture and hidden again.
    static QImage snapshotLaidOut(QWidget& view, QSize size, qreal scale = 2);

private:
    void drawAssumptions(QPdfWriter& writer, QPainter& painter) const;

    QSizeF screenSize;
};
