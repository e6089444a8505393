#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/CalculationTab.h"
#include "calculation/ComparisonExport.h"
#include "calculation/EditPriceDataSource.h"
#include "calculation/EnvironmentSettings.h"
#include "calculation/LifeCycleSettings.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioInputs.h"
#include "calculation/UsedPrice.h"
#include "platform/Decoded.h"

// What a saved report was calculated from, so that it can be calculated again: each
// calculated scenario's inputs, every price its run used (from the catalogue or edited),
// its edited price form as stored, and its five results; the catalogue's "lastUpdate", the
// country, the language and the version of the program that saved it. A scenario not
// calculated when the report was saved is absent. A plain record; no I/O, any thread.
//
// Its JSON (format 3; format 2, written before the environmental view's settings were kept,
// and format 1, before the life-cycle settings were kept, still read)
// is read strictly: every member is required, of its type, within
// bounds (maxBytes in all, maxPrices prices a scenario, texts of at most maxTextLength
// bytes), and a broken or hostile text gives a DecodingError, never an exception.
struct ReportInputs {
    static constexpr int format = 3;
    // The first format that keeps the environmental view's settings.
    static constexpr int environmentFormat = 3;
    static constexpr int oldestFormat = 1;
    static constexpr std::size_t maxBytes = 256 * 1024;
    static constexpr std::size_t maxPrices = 200;
    static constexpr std::size_t maxTextLength = 1024;

    struct Scenario {
        ScenarioInputs inputs;
        std::vector<UsedPrice> prices;
        // The scenario's price form as it was stored when the report was saved.
        std::optional<EditPriceDataSource> editedPrice;
        ScenarioCost results;
        // The exchange prices at the service-contract switch's other position, digital then
        // fibre, for the workbook's switch; none in a report saved before they were kept.
        std::vector<UsedPrice> otherExchange = {};
        // The prices only the life-cycle view takes (ScenarioFigures::lifeCyclePrices); none
        // in a report saved before they were kept.
        std::vector<UsedPrice> lifeCyclePrices = {};
        // The life-cycle view's settings, when the view was on as the report was saved.
        std::optional<LifeCycleSettings> lifeCycle = {};

        bool operator==(const Scenario&) const = default;
    };

    std::string appVersion;
    std::string countryName;
    std::string countryCode;
    std::string currency;
    std::string language;
    // The catalogue's "lastUpdate" text as the download wrote it; empty when none was kept.
    std::string lastUpdate;
    std::optional<Scenario> current;
    std::optional<Scenario> future;
    // The shared cases per month of the three-year totals (the later calculation's); none
    // in a report saved before it was kept, whose totals take the future's count.
    std::optional<std::int64_t> casesPerMonth;
    // The environmental view's settings, when the view was on as the report was saved; none in
    // a report saved before they were kept.
    std::optional<EnvironmentSettings> environment = {};

    const std::optional<Scenario>& scenario(CalculationTab tab) const {
        return tab == CalculationTab::current ? current : future;
    }
    std::optional<Scenario>& scenario(CalculationTab tab) {
        return tab == CalculationTab::current ? current : future;
    }
    // The price form the tab gets when the report is opened: its scenario's, and none for
    // a scenario the report did not calculate.
    std::optional<EditPriceDataSource> editedPrice(CalculationTab tab) const {
        const auto& calculated = scenario(tab);
        return calculated ? calculated->editedPrice : std::nullopt;
    }

    // The scenarios and the shared count of the comparison value, each scenario with the
    // inputs, prices and price form its run used, its results and its life-cycle settings,
    // and the environmental view's settings;
    // the version, country, language and catalogue date are the caller's to set.
    static ReportInputs of(const ComparisonExport& compared);

    // The JSON text, indented by `indent` spaces a level (-1: on one line).
    std::string jsonText(int indent = -1) const;
    // The record from its JSON text; the first fault with its place otherwise.
    static Decoded<ReportInputs> decode(std::string_view text);

    bool operator==(const ReportInputs&) const = default;
};

void to_json(nlohmann::json& out, const ReportInputs& inputs);
