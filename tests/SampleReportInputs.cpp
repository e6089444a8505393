#include "SampleReportInputs.h"

#include "CatalogueFixture.h"

ReportInputs sampleReportInputs() {
    return ReportInputs{
        .appVersion = "1.0.0",
        .countryName = "France",
        .countryCode = "fr",
        .currency = "€",
        .language = "fr",
        .lastUpdate = "05.12.2026 14:07",
        .current =
            ReportInputs::Scenario{{"40", "30", "10", "10", "10", 20, true},
                                   {{"Dodadir AZ capital", 50000, false, true},
                                    {"Competitor single-use", 900, false, false}},
                                   std::nullopt,
                                   {312.5, 38, 170, 566.2, 44},
                                   {{"Dodadir AZ exchange without contract", 6500, false, false},
                                    {"Ridiv(O4) exchange without contract", 5200, false, false}}},
        .future = ReportInputs::Scenario{{"60", "20", "", "20", "", 20, false},
                                         {{"Single-use scope · Price", 700, true, true}},
                                         CatalogueFixture::editedFutureForm(),
                                         {125, 31, 170, 365.9, 38},
                                         {},
                                         {{"Dodadir AZ new capital", 30000, false, false},
                                          {"Ridiv(O4) new capital", 20000, false, false},
                                          {"", 0, false, false},
                                          {"Annual Service Cost", 0, false, false, false}},
                                         LifeCycleSettings{10, 0, 6053, 3.5}},
        .casesPerMonth = 20};
}
