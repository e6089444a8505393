#include "shell/ui/TabCoordinator.h"

#include "calculator/CalculatorViewModel.h"
#include "calculator/EditPriceViewModel.h"
#include "calculator/StoreDefaultPriceLookup.h"
#include "calculator/StoreScenarioRunner.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EditPriceViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "reports/PDFPreviewViewModel.h"
#include "reports/ReportForm.h"
#include "reports/SaveReportViewModel.h"
#include "reports/ui/PDFPreviewViewController.h"
#include "service/Service.h"
#include "session/LocalizationSystem.h"
#include "session/UserSelectedCountry.h"
#include "session/ui/SelectCountryViewController.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/LogoutViewController.h"

void TabCoordinator::start() {
    auto* screen = makeTabScreen<CustomTabBarViewController>();
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, false);
}

void TabCoordinator::showSelectCountry() {
    auto* screen = makeTabScreen<SelectCountryViewController>();
    // Back or Done: either way the profile is shown again.
    screen->didSendEventClosure = [weak = weakSelf<TabCoordinator>()](Event::SelectCountry) {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    navigationController->setNavigationBarHidden(true);
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showProfile() {
    auto* screen = makeTabScreen<LogoutViewController>();
    navigationController->pushViewController(screen, true);
}

void TabCoordinator::showCalculator() {
    auto* screen = makeTabScreen<CalculatorViewController>();
    screen->viewModel = CalculatorViewModel::create(
        std::make_shared<StoreScenarioRunner>(),
        std::make_shared<UserSelectedCountry>(UserDefaults::standard()), UserDefaults::standard(),
        NotificationCenter::defaultCenter(), ReportForm::shared(), LocalizationSystem::shared());
    screen->saveReportViewModel = std::make_shared<SaveReportViewModel>(ReportForm::shared());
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
        activeCalculationTab, std::make_shared<StoreDefaultPriceLookup>(),
        std::make_shared<UserSelectedCountry>(UserDefaults::standard()), UserDefaults::standard(),
        NotificationCenter::defaultCenter(), LocalizationSystem::shared());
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
    screen->viewModel = std::make_shared<PDFPreviewViewModel>(std::make_shared<Service>());
    screen->didPressBack = [weak = weakSelf<TabCoordinator>()] {
        if (auto self = weak.lock()) self->navigationController->popViewController(true);
    };
    navigationController->pushViewController(screen, true);
}
