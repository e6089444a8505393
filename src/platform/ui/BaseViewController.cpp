#include "platform/ui/BaseViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QToolButton>

#include "platform/ui/AlertController.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlainText.h"

namespace {

constexpr int toastRiseMs = 1000;
constexpr int toastFadeDelayMs = 4000;  // from the moment it is shown
constexpr int toastFadeMs = 1000;
constexpr int toastBottomGap = 100;

}  // namespace

BaseViewController::BaseViewController(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void BaseViewController::setTexts(TextLookup texts) {
    lookUp = std::move(texts);
}

void BaseViewController::loadViewIfNeeded() {
    if (loaded) return;
    loaded = true;
    viewDidLoad();
}

void BaseViewController::beginAppearance() {
    loadViewIfNeeded();
    viewWillAppear();
    for (const auto& child : childViewControllers()) {
        if (!child->isHidden()) child->beginAppearance();
    }
}

void BaseViewController::endAppearance() {
    viewDidAppear();
    for (const auto& child : childViewControllers()) {
        if (!child->isHidden()) child->endAppearance();
    }
}

NavigationController* BaseViewController::navigationController() const {
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* navigation = qobject_cast<NavigationController*>(widget)) return navigation;
    }
    return nullptr;
}

void BaseViewController::addChildViewController(BaseViewController* child, QWidget* container) {
    children.removeAll(nullptr);
    children.append(child);
    child->parentScreen = this;
    child->setParent(container);
    child->setGeometry(container->rect());
    container->installEventFilter(this);
    child->loadViewIfNeeded();
    child->show();
    child->raise();
    if (isVisible()) {
        child->beginAppearance();
        child->endAppearance();
    }
}

void BaseViewController::removeFromParentViewController() {
    if (parentScreen) parentScreen->children.removeAll(this);
    parentScreen = nullptr;
    hide();
}

QList<BaseViewController*> BaseViewController::childViewControllers() const {
    QList<BaseViewController*> alive;
    for (const auto& child : children) {
        if (child) alive.append(child.data());
    }
    return alive;
}

bool BaseViewController::eventFilter(QObject* watched, QEvent* event) {
    // Embedded screens fill their container as it changes size.
    if (event->type() == QEvent::Resize) {
        for (auto* child : childViewControllers()) {
            if (child->parentWidget() == watched) child->setGeometry(child->parentWidget()->rect());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BaseViewController::showToast(const QString& message, const QFont& font) {
    auto* toast = PlainText::label(new QLabel(message, this));
    toast->setObjectName("toast");
    toast->setFont(font);
    toast->setWordWrap(true);
    toast->setAlignment(Qt::AlignCenter);
    toast->setStyleSheet(QString("QLabel { color: white; background-color: %1; border-radius: "
                                 "10px; }")
                             .arg(ColorCatalogue::named("errorColor", Qt::red).name()));

    const QRect bounds(0, 0, int(width() * 0.8), height() - toastBottomGap);
    const QSize needed =
        QFontMetrics(font).boundingRect(bounds, Qt::AlignCenter | Qt::TextWordWrap, message).size();
    toast->resize(needed + QSize(20, 10));
    const int x = (width() - toast->width()) / 2;
    toast->move(x, height());
    toast->show();
    toast->raise();

    auto* opacity = new QGraphicsOpacityEffect(toast);
    opacity->setOpacity(1.0);
    toast->setGraphicsEffect(opacity);

    auto* rise = new QPropertyAnimation(toast, "pos");
    rise->setDuration(toastRiseMs);
    rise->setEndValue(QPoint(x, height() - toastBottomGap));
    auto* fade = new QPropertyAnimation(opacity, "opacity");
    fade->setDuration(toastFadeMs);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->setEndValue(0.0);

    auto* sequence = new QSequentialAnimationGroup(toast);
    sequence->addAnimation(rise);
    sequence->addPause(toastFadeDelayMs - toastRiseMs);
    sequence->addAnimation(fade);
    connect(sequence, &QAbstractAnimation::finished, toast, &QObject::deleteLater);
    sequence->start();
    emit toastShown(message);
}

void BaseViewController::setScreenTitle(const QString& text) {
    title = text;
    emit screenTitleChanged();
}

QFont BaseViewController::screenTitleFont() {
    return FontCatalogue::namedOrSystem("SFProText-Regular", 16);
}

QColor BaseViewController::screenTitleColor() {
    return ColorCatalogue::named("headingColor", Qt::gray);
}

void BaseViewController::present(AlertController* alert) {
    QWidget* owner = window();
    alert->setParent(owner, Qt::Dialog);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
    // Keys go to the alert at once, its first field or default button, and back to the
    // window when it closes.
    alert->activateWindow();
    connect(alert, &QDialog::finished, owner, [owner] { owner->activateWindow(); });
}

void BaseViewController::setEscapeButton(QAbstractButton* button) {
    escape = button;
}

void BaseViewController::setBackButton(QToolButton* button) {
    button->setIcon(ImageCatalogue::icon("back", QSize(22, 22)));
    button->setAutoRaise(true);
    setEscapeButton(button);
}

void BaseViewController::setProfileButton(QToolButton* button) {
    button->setIcon(ImageCatalogue::icon("profile", QSize(28, 28)));
    button->setIconSize(QSize(28, 28));
    button->setAutoRaise(true);
}

QAbstractButton* BaseViewController::escapeTarget() const {
    for (BaseViewController* child : childViewControllers()) {
        if (!child->isVisible()) continue;
        if (QAbstractButton* button = child->escapeTarget()) return button;
    }
    return escape && escape->isVisible() && escape->isEnabled() ? escape.data() : nullptr;
}

void BaseViewController::rememberFocus() {
    QWidget* current = QApplication::focusWidget();
    focused = current && isAncestorOf(current) ? current : nullptr;
}

void BaseViewController::restoreFocus() {
    if (focused && focused->isVisible() && focused->isEnabled()) {
        focused->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The first control that Tab would reach inside the screen.
    for (QWidget* next = nextInFocusChain(); next && next != this;
         next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
