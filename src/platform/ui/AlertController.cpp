#include "platform/ui/AlertController.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/BoxLayout.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"

AlertController::AlertController(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent),
      titleLabel(PlainText::label(new QLabel(title, this))),
      messageLabel(PlainText::label(new QLabel(message, this))),
      fieldsLayout(new QVBoxLayout),
      buttonsLayout(new QBoxLayout(QBoxLayout::LeftToRight)) {
    setObjectName("alert");
    setWindowTitle(title);
    auto* layout = BoxLayout::column(this, {20, 20, 20, 16}, 8);
    titleLabel->setFont(FontCatalogue::boldSystemFont(17));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setVisible(!message.isEmpty());
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    layout->addLayout(fieldsLayout);
    layout->addSpacing(8);
    layout->addLayout(buttonsLayout);
}

AlertController::~AlertController() {
    delete backdrop;
}

void AlertController::addAction(Action action) {
    auto* button = new QPushButton(action.title, this);
    button->setAutoDefault(false);
    if (action.style == Style::defaultStyle) button->setDefault(true);
    if (action.style == Style::cancel) {
        cancelButton = button;
        buttonsLayout->insertWidget(0, button);
    } else {
        buttonsLayout->addWidget(button);
    }
    const bool cancels = action.style == Style::cancel;
    connect(button, &QPushButton::clicked, this, [this, cancels, handler = action.handler] {
        done(cancels ? QDialog::Rejected : QDialog::Accepted);
        if (handler) handler();
    });
}

void AlertController::addTextField(const std::function<void(QLineEdit*)>& configure) {
    auto* field = new QLineEdit(this);
    if (configure) configure(field);
    if (field->accessibleName().isEmpty()) field->setAccessibleName(field->placeholderText());
    fieldsLayout->addWidget(field);
    fields.append(field);
}

QCheckBox* AlertController::addCheckBox(const QString& text) {
    // A check box does not wrap its own text: the text is a label beside it.
    auto* box = new QCheckBox(this);
    box->setAccessibleName(text);
    auto* label = PlainText::label(new QLabel(text, this));
    label->setWordWrap(true);
    label->setBuddy(box);
    label->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    fieldsLayout->addLayout(row);
    return box;
}

bool AlertController::eventFilter(QObject* watched, QEvent* event) {
    if (backdrop && watched == backdrop->parentWidget() && event->type() == QEvent::Resize) {
        backdrop->setGeometry(backdrop->parentWidget()->rect());
    }
    auto* label = qobject_cast<QLabel*>(watched);
    auto* box = label ? qobject_cast<QCheckBox*>(label->buddy()) : nullptr;
    if (box && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && box->isEnabled()) {
        box->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AlertController::setVisible(bool visible) {
    if (visible) {
        fitToWindow();
        coverWindow();
    } else if (backdrop) {
        backdrop->parentWidget()->removeEventFilter(this);
        delete backdrop;
    }
    QDialog::setVisible(visible);
}

QWidget* AlertController::ownerWindow() const {
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void AlertController::coverWindow() {
    QWidget* owner = ownerWindow();
    if (!owner || backdrop) return;
    backdrop = new QWidget(owner);
    backdrop->setObjectName("alertBackdrop");
    QPalette dimmed = backdrop->palette();
    dimmed.setColor(QPalette::Window, QColor(0, 0, 0, backdropAlpha));
    backdrop->setPalette(dimmed);
    backdrop->setAutoFillBackground(true);
    backdrop->setGeometry(owner->rect());
    backdrop->raise();
    backdrop->show();
    owner->installEventFilter(this);
}

void AlertController::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void AlertController::fitToWindow() {
    const QMargins margins = layout()->contentsMargins();
    int together = 0;
    int widest = 0;
    for (int at = 0; at < buttonsLayout->count(); ++at) {
        const QWidget* button = buttonsLayout->itemAt(at)->widget();
        if (!button) continue;
        together += button->sizeHint().width() + (at > 0 ? buttonsLayout->spacing() : 0);
        widest = std::max(widest, button->sizeHint().width());
    }
    // Wider than preferred only for a button title that would not fit otherwise, never
    // wider than the window leaves room for.
    int width = std::max(preferredWidth, widest + margins.left() + margins.right());
    const QWidget* owner = ownerWindow();
    if (owner) width = std::min(width, owner->width() - 2 * windowMargin);
    // Side by side while every button shows its whole title.
    const int room = width - margins.left() - margins.right();
    buttonsLayout->setDirection(together <= room ? QBoxLayout::LeftToRight
                                                 : QBoxLayout::TopToBottom);
    layout()->activate();
    setFixedSize(width, hasHeightForWidth() ? heightForWidth(width) : sizeHint().height());
}

void AlertController::reject() {
    // Escape (or closing the window) is the Cancel action, handler included.
    if (cancelButton) {
        cancelButton->click();
    } else {
        QDialog::reject();
    }
}

void AlertController::showEvent(QShowEvent* event) {
    // Tab goes through the fields and boxes first, then the buttons as they stand; typing
    // starts in the first field.
    // An option's box stands in a row of its own with its text, which takes no focus.
    QList<QWidget*> order;
    const std::function<void(const QLayout&)> collect = [&](const QLayout& layout) {
        for (int at = 0; at < layout.count(); ++at) {
            QLayoutItem* item = layout.itemAt(at);
            if (item->layout()) collect(*item->layout());
            QWidget* widget = item->widget();
            if (widget && widget->focusPolicy() & Qt::TabFocus) order.append(widget);
        }
    };
    collect(*fieldsLayout);
    collect(*buttonsLayout);
    for (qsizetype at = 1; at < order.size(); ++at)
        setTabOrder(order[at - 1], order[at]);
    if (!fields.isEmpty()) fields.first()->setFocus(Qt::TabFocusReason);
    QDialog::showEvent(event);
}

QString AlertController::title() const {
    return titleLabel->text();
}

QString AlertController::message() const {
    return messageLabel->text();
}

QPushButton* AlertController::button(const QString& title) const {
    for (auto* button : findChildren<QPushButton*>()) {
        if (button->text() == title) return button;
    }
    return nullptr;
}
