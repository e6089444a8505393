#include "shell/ui/MainScreenCatalogue.h"

#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EditPriceViewController.h"
#include "reports/ui/PDFHistoryViewController.h"
#include "reports/ui/PDFPreviewViewController.h"
#include "session/ui/LoginViewController.h"
#include "session/ui/SelectCountryViewController.h"
#include "session/ui/UserRegistrationViewController.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/FlexibleUreteroscopyViewController.h"
#include "shell/ui/HomeViewController.h"
#include "shell/ui/LogoutViewController.h"
#include "webcalculator/ui/TRXCalculatorViewController.h"

ScreenCatalogue MainScreenCatalogue::make(TextLookup texts) {
    ScreenCatalogue catalogue("Main", std::move(texts));
    catalogue.registerScreen<LoginViewController>();
    catalogue.registerScreen<UserRegistrationViewController>();
    catalogue.registerScreen<SelectCountryViewController>();
    catalogue.registerScreen<CustomTabBarViewController>();
    catalogue.registerScreen<HomeViewController>();
    catalogue.registerScreen<FlexibleUreteroscopyViewController>();
    catalogue.registerScreen<LogoutViewController>();
    catalogue.registerScreen<CalculatorViewController>();
    catalogue.registerScreen<EditPriceViewController>();
    catalogue.registerScreen<PDFHistoryViewController>();
    catalogue.registerScreen<PDFPreviewViewController>();
    catalogue.registerScreen<TRXCalculatorViewController>();
    return catalogue;
}
