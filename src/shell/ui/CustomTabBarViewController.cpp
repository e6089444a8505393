#include "shell/ui/CustomTabBarViewController.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/ScreenCatalogue.h"
#include "reports/ui/PDFHistoryViewController.h"
#include "shell/ui/HomeViewController.h"
#include "shell/ui/TabCoordinatorProtocol.h"

namespace {

void styleTab(QToolButton& button, const char* image) {
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button.setAutoRaise(true);
    button.setIconSize(QSize(26, 26));
    button.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button.setProperty("image", image);
}

// The tab's image and title in the colour that marks it chosen or not.
void tint(QToolButton& button, const char* colorName) {
    const QColor color = ColorCatalogue::named(colorName, Qt::gray);
    QPixmap image = ImageCatalogue::pixmap(button.property("image").toString().toStdString(),
                                           button.iconSize());
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    button.setIcon(QIcon(image));
    button.setStyleSheet(QString("QToolButton { color: %1; border: none; }").arg(color.name()));
}

}  // namespace

CustomTabBarViewController::CustomTabBarViewController(const ScreenCatalogue& screens,
                                                       QWidget* parent)
    : BaseViewController(parent),
      homeVIew(new QWidget(this)),
      myView(new QWidget(this)),
      homeButton(new QToolButton(this)),
      pdfHistoryButton(new QToolButton(this)),
      spinner(new ActivityIndicatorView(this)),
      homeViewController(screens.instantiate<HomeViewController>()) {
    if (screens.contains("PDFHistoryViewController")) {
        pdfHistoryViewController = screens.instantiateViewController("PDFHistoryViewController");
    }
    auto* layout = BoxLayout::column(this, {0, 0, 0, 0}, 0);
    layout->addWidget(homeVIew, 1);
    layout->addWidget(myView, 1);
    auto* bar = new QWidget(this);
    bar->setObjectName("tabBar");
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, ColorCatalogue::named("backgroundColor", Qt::white));
    bar->setPalette(palette);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 6, 0, 10);
    buttons->addWidget(homeButton);
    buttons->addWidget(pdfHistoryButton);
    layout->addWidget(bar);

    styleTab(*homeButton, "home");
    styleTab(*pdfHistoryButton, "pdfHistory");
    spinner->setColor(ColorCatalogue::named("blueColor", Qt::gray));
    spinner->resize(spinner->sizeHint());
    connect(homeButton, &QToolButton::clicked, this, [this] { show(Tab::home); });
    connect(pdfHistoryButton, &QToolButton::clicked, this, [this] { show(Tab::pdfHistory); });
}

CustomTabBarViewController::~CustomTabBarViewController() = default;

void CustomTabBarViewController::viewDidLoad() {
    embed(homeViewController, homeVIew);
    if (auto* history = qobject_cast<PDFHistoryViewController*>(pdfHistoryViewController)) {
        history->didSelectReport = [tabs = tabBarCoordinator](
                                       const std::optional<std::filesystem::path>& location,
                                       const std::string& date) {
            if (auto coordinator = tabs.lock()) coordinator->showPDFPreview(location, date);
        };
    }
    // The history screen is embedded, and so loads its list, when its tab is first chosen.
    if (homeViewController) homeViewController->delegate = this;
    show(Tab::home);
    spinner->startAnimating();
    QPointer<CustomTabBarViewController> self = this;
    viewModel->viewDidLoad([self] {
        if (self) self->spinner->stopAnimating();
    });
}

void CustomTabBarViewController::embed(BaseViewController* screen, QWidget* container) {
    if (!screen) return;
    screen->coordinator = tabBarCoordinator;
    screen->tabBarCoordinator = tabBarCoordinator;
    addChildViewController(screen, container);
}

void CustomTabBarViewController::viewWillAppear() {
    homeButton->setText(localized(TextKey::tabBarHomeButton));
    pdfHistoryButton->setText(localized(TextKey::tabBarPdfHistoryButton));
}

void CustomTabBarViewController::show(Tab tab) {
    const bool home = tab == Tab::home;
    homeVIew->setVisible(home);
    myView->setVisible(!home);
    tint(*homeButton, home ? "blueColor" : "secondaryTextColor");
    tint(*pdfHistoryButton, home ? "secondaryTextColor" : "blueColor");
    // The screen of the tab that comes into view is told so, as on a first appearance;
    // one embedded now is told so by embedding it.
    BaseViewController* shown = home ? homeViewController.data() : pdfHistoryViewController.data();
    if (shown && !shown->isViewLoaded()) {
        embed(shown, home ? homeVIew : myView);
    } else if (shown && isVisible()) {
        shown->beginAppearance();
        shown->endAppearance();
    }
}

void CustomTabBarViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    spinner->move((width() - spinner->width()) / 2, (height() - spinner->height()) / 2);
}
