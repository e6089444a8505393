#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPicture>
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
// in points. A picture is a recorded drawing (QPicture) whose bounding rectangle gives its
// natural size in points: a widget recorded into it is replayed into the PDF as lines and
// text, so every label and figure reads back from the page as it was shown. With
// `assumptions`, the pages after the first list them under their title; without, the report
// is the one page. Main thread.
class PDFCreator final {
public:
    static constexpr QSizeF defaultScreenSize{390, 844};
    static constexpr double contactCopies = 8;

    // The title is always "Calculator.Chart.Button" in `texts`.
    PDFCreator(const TextLookup& texts, QPicture image, QString contactInfo, QPicture contentView,
               QSizeF screenSize = defaultScreenSize);

    QString title;
    QPicture image;
    QString contactInfo;
    QPicture contentView;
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
    // A font as the PDF writes it: each glyph keeps the character it stands for, so the
    // page's text reads back whole (a shaped font's alternates, such as Inter's "×" or
    // brackets between figures, have no way back to their characters).
    static QFont forPage(QFont font);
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
    // The widget's drawing as it shows now, recorded with its text; its natural size is the
    // widget's. An empty picture when the widget has no size.
    static QPicture recording(QWidget& view);
    // The recording of a widget that is not on screen, laid out at `size` first, as
    // snapshotLaidOut lays it out, its widgets' fonts made the page's (forPage).
    static QPicture recordingLaidOut(QWidget& view, QSize size);
    // An image as a picture of its natural size (QImage::deviceIndependentSize).
    static QPicture pictureOf(const QImage& image);

private:
    // Shows a widget off screen at `size` with its layout done, for a picture of it.
    static void layOutOffScreen(QWidget& view, QSize size);
    void drawAssumptions(QPdfWriter& writer, QPainter& painter) const;

    QSizeF screenSize;
};
