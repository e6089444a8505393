#include "shell/ui/TabCoordinator.h"

#include <QPointer>

#include "calculator/CalculatorViewModel.h"
#include "calculator/EditPriceViewModel.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/CommitteePack.h"
#include "calculator/ui/EditPriceViewController.h"
#include "platform/Log.h"
#include "platform/ui/FontCatalogue.h"
#include "reports/PDFPreviewViewModel.h"
#include "reports/ReportHistory.h"
#include "reports/SaveReportViewModel.h"
#include "reports/ui/PDFHistoryViewController.h"
#include "reports/ui/PDFPreviewViewController.h"
#include "session/ui/SelectCountryViewController.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/LogoutViewController.h"
#include "shell/ui/WebCalculatorUnavailableViewController.h"
#include "webcalculator/TRXCalculatorViewModel.h"
#include "webcalculator/WebEngineSandbox.h"
#include "webcalculator/ui/TRXCalculatorViewController.h"

void TabCoordinator::start() {
    auto* screen = makeTabScreen<CustomTabBarViewController>();
    screen->viewModel = std::make_unique<CustomTabBarViewModel>(
        dependencies.service, dependencies.catalogueDownload(), dependencies.defaults);
    if (auto* history = qobject_cast<PDFHistoryViewController*>(screen->pdfHistoryViewController)) {
        history->makeViewModel = [dependencies = dependencies](ReportHistory::Display display) {
            return ReportHistory::create(dependencies.service, dependencies.store,
                                         dependencies.defaults, dependencies.texts,
                                         std::move(display));
        };
        history->didOpenInCalculator =
            [weak = weakSelf<TabCoordinator>()](const ReportInputs& report) {
                if (auto self = weak.lock()) self->openInCalculator(report);
            };
        history->saveCommitteePack = [dependencies = dependencies](
                                         const ReportInputs& report, const ReportDisplayInfo& info,
                                         const std::filesystem::path& file) {
            // The report's own date and texts; who made it is not kept with a report.
            return CommitteePack::saveReportPack(
                report, {info.date, report.lastUpdate, "", info.name, info.description},
                dependencies.texts, file, dependencies.defaults);
        };
    }
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, false);
}

void TabCoordinator::showSelectCountry() {
    auto* screen = makeTabScreen<SelectCountryViewController>();
    screen->viewModel = dependencies.selectCountryViewModel();
    // Back or Done: either way the profile is shown again.
    screen->didSendEventClosure = [weak = weakSelf<TabCoordinator>()](Event::SelectCountry) {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showProfile() {
    auto* screen = makeTabScreen<LogoutViewController>();
    screen->viewModel =
        std::make_unique<LogoutViewModel>(dependencies.defaults, dependencies.localization);
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showCalculator() {
    pushCalculator(std::nullopt);
}

void TabCoordinator::openInCalculator(const ReportInputs& report) {
    pushCalculator(report);
}

void TabCoordinator::pushCalculator(std::optional<ReportInputs> report) {
    auto* screen = makeTabScreen<CalculatorViewController>();
    screen->viewModel = CalculatorViewModel::create(
        dependencies.scenarioRunner(), dependencies.selectedCountry, dependencies.defaults,
        dependencies.notifications, dependencies.reportForm, dependencies.texts);
    screen->viewModel->reportToReopen = std::move(report);
    screen->saveReportViewModel = std::make_shared<SaveReportViewModel>(
        dependencies.reportForm, dependencies.store, dependencies.defaults, dependencies.texts);
    // A saved report carries what the calculator last calculated.
    screen->saveReportViewModel->inputs =
        [calculator = std::weak_ptr<CalculatorViewModel>(screen->viewModel)] {
            const auto shown = calculator.lock();
            return shown ? std::optional<ReportInputs>(shown->reportInputs()) : std::nullopt;
        };
    screen->didSendEventClosure =
        [weak = weakSelf<TabCoordinator>()](CalculatorEvent::Calculator event) {
            auto self = weak.lock();
            if (!self) return;
            switch (event.kind) {
                case CalculatorEvent::Calculator::Kind::editPrice:
                    self->showEditPrice(event.activeCalculationTab, event.canUserEditPrice);
                    break;
                case CalculatorEvent::Calculator::Kind::dismiss:
                    self->navigationController->popViewController(true);
                    break;
            }
        };
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showEditPrice(CalculationTab activeCalculationTab, bool canUserEditPrice) {
    auto* screen = makeTabScreen<EditPriceViewController>();
    screen->activeCalculationTab = activeCalculationTab;
    screen->canUserEditPrice = canUserEditPrice;
    screen->viewModel = EditPriceViewModel::create(
        activeCalculationTab, dependencies.defaultPriceLookup(), dependencies.selectedCountry,
        dependencies.defaults, dependencies.notifications, dependencies.texts);
    // Saved or not, the calculator is shown again; a save has already posted
    // "ReCalculate".
    screen->didSendEventClosure = [weak = weakSelf<TabCoordinator>()](CalculatorEvent::EditPrice) {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showPDFPreview(const std::optional<std::filesystem::path>& location,
                                    const std::string& date) {
    auto* screen = makeTabScreen<PDFPreviewViewController>();
    screen->pdfUrl = location;
    screen->date = QString::fromStdString(date);
    screen->viewModel =
        std::make_shared<PDFPreviewViewModel>(dependencies.service, dependencies.defaults);
    screen->didPressBack = [weak = weakSelf<TabCoordinator>()] {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showTRXCalculator() {
    // Where the engine would end its process as it starts, it is not started: a screen says
    // why instead.
    if (WebEngineSandbox::refusesToStart(WebEngineSandbox::current())) {
        Log::write(
            "The web calculator's engine cannot start as root with its sandbox on; "
            "it was not started");
        auto* screen = new WebCalculatorUnavailableViewController;
        screen->setTexts(screens.texts());
        screen->coordinator = weak_from_this();
        screen->tabBarCoordinator = weakSelf<TabCoordinatorProtocol>();
        navigationController->pushViewController(screen, true);
        return;
    }
    auto* screen = makeTabScreen<TRXCalculatorViewController>();
    screen->viewModel =
        std::make_unique<TRXCalculatorViewModel>(dependencies.defaults, dependencies.transport);
    const auto weak = weakSelf<TabCoordinator>();
    const QPointer<TRXCalculatorViewController> shown = screen;
    screen->didPressBack = [weak] {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    screen->didPressProfile = [weak] {
        if (auto self = weak.lock()) self->showProfile();
    };
    screen->didFail = [weak, shown] {
        if (auto self = weak.lock()) self->webCalculatorFailed(shown);
    };
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::webCalculatorFailed(BaseViewController* screen) {
    // Back to the screen it was opened from, over whatever was opened from it.
    while (screen && navigationController->viewControllers().contains(screen))
        navigationController->popViewController(navigationController->topViewController() ==
                                                screen);
    if (BaseViewController* revealed = navigationController->topViewController()) {
        revealed->showToast(revealed->localized(TRXCalculatorViewController::pageFailedKey),
                            FontCatalogue::boldSystemFont(14));
    }
}
