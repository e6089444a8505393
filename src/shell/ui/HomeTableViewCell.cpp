#include "shell/ui/HomeTableViewCell.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"

HomeTableViewCell::HomeTableViewCell(QWidget* parent)
    : QWidget(parent),
      titleLabel(PlainText::label(new QLabel)),
      flexibleLabel(PlainText::label(new QLabel)),
      ureteroLabel(PlainText::label(new QLabel)),
      cardImageView(PlainText::label(new QLabel)) {
    setFixedHeight(rowHeight);
    setCursor(Qt::PointingHandCursor);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 12, 20, 12);
    auto* card = new QWidget(this);
    card->setObjectName("card");
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QString("#card { background-color: %1; border-radius: 16px; }")
                            .arg(ColorCatalogue::named("backgroundColor", Qt::white).name()));
    outer->addWidget(card);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(4);
    layout->addWidget(cardImageView, 1, Qt::AlignCenter);
    layout->addWidget(titleLabel);
    layout->addWidget(flexibleLabel);
    layout->addWidget(ureteroLabel);
    cardImageView->setPixmap(ImageCatalogue::pixmap("Home_Button", QSize(300, 188)));
    titleLabel->setFont(FontCatalogue::namedOrSystem("HelveticaNeue-Light", 14));
    QFont big = FontCatalogue::boldSystemFont(22);
    flexibleLabel->setFont(big);
    ureteroLabel->setFont(big);
    QPalette palette = flexibleLabel->palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named("blueColor", Qt::blue));
    flexibleLabel->setPalette(palette);
    ureteroLabel->setPalette(palette);
    // Taps go to the row, which the list reports.
    for (auto* label : {titleLabel, flexibleLabel, ureteroLabel, cardImageView}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void HomeTableViewCell::configure(const QString& title, const QString& flexible,
                                  const QString& uretero) {
    titleLabel->setText(title);
    flexibleLabel->setText(flexible);
    ureteroLabel->setText(uretero);
    setAccessibleName(flexible + " " + uretero);
}
