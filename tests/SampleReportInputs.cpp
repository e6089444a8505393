#include "SampleReportInputs.h"

#include "CatalogueFixture.h"

ReportInputs sampleReportInputs() {
    ReportInputs inputs;
    inputs.appVersion = "1.0.0";
    inputs.countryName = "France";
    inputs.countryCode = "fr";
    inputs.currency = "€";
    inputs.language = "fr";
    inputs.lastUpdate = "05.12.2026 14:07";
    inputs.current = ReportInputs::Scenario{
        {"40", "30", "10", "10", "10", 20, true},
        {{"Dodadir AZ capital", 50000, false, true}, {"Competitor single-use", 900, false, false}},
        std::nullopt,
        {312.5, 38, 170, 566.2, 44}};
    inputs.future = ReportInputs::Scenario{{"60", "20", "", "20", "", 20, false},
                                           {{"Single-use scope · Price", 700, true, true}},
                                           CatalogueFixture::editedFutureForm(),
                                           {125, 31, 170, 365.9, 38}};
    return inputs;
}
