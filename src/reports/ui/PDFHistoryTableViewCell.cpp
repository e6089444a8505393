#include "reports/ui/PDFHistoryTableViewCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"

namespace {

QLabel* label(QWidget* parent, const QFont& font, const char* colorName) {
    auto* text = PlainText::label(new QLabel(parent));
    text->setFont(font);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named(colorName, Qt::black));
    text->setPalette(palette);
    return text;
}

}  // namespace

PDFHistoryTableViewCell::PDFHistoryTableViewCell(QWidget* parent)
    : QWidget(parent),
      labelPdfName(label(this, FontCatalogue::boldSystemFont(16), "headingColor")),
      labelPdfDescription(label(this, FontCatalogue::systemFont(14), "secondaryTextColor")),
      labelDate(label(this, FontCatalogue::systemFont(13), "blueColor")) {
    setObjectName(reuseIdentifier);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString("#%1 { background: %2; border-radius: 10px; }")
                      .arg(reuseIdentifier, ColorCatalogue::named("whiteColor", Qt::white).name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    auto* icon = PlainText::label(new QLabel(this));
    icon->setPixmap(ImageCatalogue::pixmap("pdfHistory", QSize(28, 28)));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(labelPdfName);
    texts->addWidget(labelPdfDescription);
    texts->addWidget(labelDate);
    row->addLayout(texts, 1);
}
