#include "platform/ui/NavigationController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/BaseViewController.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"

NavigationController::NavigationController(QWidget* parent)
    : QWidget(parent),
      bar(new QWidget(this)),
      backButton(new QToolButton(bar)),
      titleLabel(PlainText::label(new QLabel(bar))),
      content(new QWidget(this)) {
    auto* layout = BoxLayout::column(this, {0, 0, 0, 0}, 0);
    layout->addWidget(bar);
    layout->addWidget(content, 1);

    bar->setObjectName("navigationBar");
    bar->setFixedHeight(44);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    backButton->setObjectName("navigationBackButton");
    backButton->setIcon(ImageCatalogue::icon("back", QSize(22, 22)));
    backButton->setAutoRaise(true);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setFont(BaseViewController::screenTitleFont());
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, BaseViewController::screenTitleColor());
    titleLabel->setPalette(palette);
    barLayout->addWidget(backButton);
    barLayout->addWidget(titleLabel, 1);
    barLayout->addSpacing(backButton->sizeHint().width());
    connect(backButton, &QToolButton::clicked, this, [this] { popViewController(true); });

    content->installEventFilter(this);
    updateBar();
}

void NavigationController::pushViewController(BaseViewController* screen, bool animated) {
    finishAnimation();
    QPointer<BaseViewController> previous = topViewController();
    if (previous) previous->rememberFocus();
    stack.append(screen);
    screen->setParent(content);
    screen->setGeometry(content->rect());
    connect(screen, &BaseViewController::screenTitleChanged, this,
            &NavigationController::updateBar);
    screen->loadViewIfNeeded();
    screen->beginAppearance();
    screen->show();
    screen->raise();
    updateBar();

    QPointer<BaseViewController> pushed = screen;
    auto done = [previous, pushed] {
        if (previous && previous != pushed) previous->hide();
        if (pushed) {
            pushed->endAppearance();
            pushed->restoreFocus();
        }
    };
    if (animated && isVisible()) {
        slide(screen, QPoint(content->width(), 0), QPoint(0, 0), done);
    } else {
        done();
    }
    emit didPush(screen, animated);
}

void NavigationController::popViewController(bool animated) {
    finishAnimation();
    if (stack.size() < 2) return;
    QPointer<BaseViewController> popped = stack.takeLast();
    QPointer<BaseViewController> revealed = topViewController();
    if (revealed) {
        revealed->setGeometry(content->rect());
        revealed->beginAppearance();
        revealed->show();
        revealed->stackUnder(popped);
    }
    updateBar();

    auto done = [popped, revealed] {
        if (popped) popped->deleteLater();
        if (revealed) {
            revealed->endAppearance();
            revealed->restoreFocus();
        }
    };
    if (animated && isVisible() && popped) {
        slide(popped, QPoint(0, 0), QPoint(content->width(), 0), done);
    } else {
        done();
    }
    emit didPop(popped, animated);
}

void NavigationController::setNavigationBarHidden(bool hidden) {
    bar->setHidden(hidden);
}

void NavigationController::setBackButtonName(const QString& name) {
    backButton->setAccessibleName(name);
}

bool NavigationController::isNavigationBarHidden() const {
    return bar->isHidden();
}

BaseViewController* NavigationController::topViewController() const {
    for (auto at = stack.rbegin(); at != stack.rend(); ++at) {
        if (*at) return at->data();
    }
    return nullptr;
}

QList<BaseViewController*> NavigationController::viewControllers() const {
    QList<BaseViewController*> screens;
    for (const auto& screen : stack) {
        if (screen) screens.append(screen.data());
    }
    return screens;
}

bool NavigationController::isAnimating() const {
    // A finished slide is deleted later; until then it is there but no longer runs.
    return running && running->state() == QAbstractAnimation::Running;
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content && event->type() == QEvent::Resize) {
        finishAnimation();
        for (const auto& screen : stack) {
            if (screen) screen->setGeometry(content->rect());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationController::goBack() {
    BaseViewController* top = topViewController();
    if (QAbstractButton* button = top ? top->escapeTarget() : nullptr) {
        button->click();
    } else if (!bar->isHidden() && backButton->isVisible()) {
        backButton->click();
    }
}

void NavigationController::keyPressEvent(QKeyEvent* event) {
    // Keys the focused control left alone arrive here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        goBack();
        return;
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (isReturn && button && isAncestorOf(button) && button->isEnabled()) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NavigationController::finishAnimation() {
    if (running) running->setCurrentTime(running->duration());
}

void NavigationController::slide(QWidget* moving, QPoint from, QPoint to,
                                 std::function<void()> done) {
    auto* animation = new QPropertyAnimation(moving, "pos", this);
    animation->setDuration(animationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    moving->move(from);
    connect(animation, &QAbstractAnimation::finished, this, std::move(done));
    running = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigationController::updateBar() {
    BaseViewController* top = topViewController();
    titleLabel->setText(top ? top->screenTitle() : QString());
    backButton->setVisible(stack.size() > 1);
}
