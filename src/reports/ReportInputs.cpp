#include "reports/ReportInputs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "calculation/ScenarioFigures.h"
#include "platform/BoundedJson.h"
#include "platform/JsonObjectReader.h"

using nlohmann::json;

namespace {

constexpr std::int64_t maxCases = 1'000'000'000;
constexpr const char* catalogueOrigin = "catalogue";
constexpr const char* editedOrigin = "edited";

// A figure that is not finite (a division by zero cases) has no JSON number: null.
json number(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

// Reads the members the record writes, in the writer's layout, failing at the first fault.
class Reader final {
public:
    explicit Reader(const json& value) : reader(value), value(value) {}

    std::optional<std::string> text(const std::string& key) {
        auto found = reader.string(key);
        if (found && found->size() > ReportInputs::maxTextLength)
            return fail(key,
                        "Longer than " + std::to_string(ReportInputs::maxTextLength) + " bytes");
        return found;
    }

    // A number or null (a figure that was not finite).
    std::optional<double> figure(const std::string& key) {
        if (reader.failed()) return std::nullopt;
        const auto found = value.find(key);
        if (found != value.end() && found->is_null())
            return std::numeric_limits<double>::quiet_NaN();
        return reader.number(key);
    }

    JsonObjectReader reader;

    std::nullopt_t fail(const std::string& key, const std::string& why) {
        if (!failed()) failure = DecodingError{why, key};
        return std::nullopt;
    }
    bool failed() const { return failure.has_value() || reader.failed(); }
    DecodingError error() const { return failure ? *failure : reader.error(); }

private:
    const json& value;
    std::optional<DecodingError> failure;
};

json pricesJson(const std::vector<UsedPrice>& list) {
    json prices = json::array();
    for (const UsedPrice& price : list) {
        json entry = {{"title", price.title},
                      {"value", number(price.value)},
                      {"origin", price.edited ? editedOrigin : catalogueOrigin},
                      {"used", price.used},
                      {"matched", price.matched}};
        // An edited figure's catalogue value, so that a reopened report says what was changed.
        if (price.catalogueValue) entry["catalogueValue"] = number(*price.catalogueValue);
        // The catalogue's date of the figure; absent in reports written before it was kept.
        if (price.priceDate) entry["priceDate"] = *price.priceDate;
        prices.push_back(std::move(entry));
    }
    return prices;
}

json scenarioJson(const ReportInputs::Scenario& scenario) {
    const ScenarioInputs& inputs = scenario.inputs;
    const ScenarioCost& results = scenario.results;
    json out = {{"digitalQN", inputs.digitalQN},
                {"fiber", inputs.fiber},
                {"velmoraStoreSingleUse", inputs.velmoraStoreSingleUse},
                {"compititorReuseable", inputs.compititorReuseable},
                {"compititorSingleUse", inputs.compititorSingleUse},
                {"noOfCases", inputs.noOfCases},
                {"serviceContract", inputs.serviceContract},
                {"prices", pricesJson(scenario.prices)},
                {"editedPrice", scenario.editedPrice ? json(*scenario.editedPrice) : json(nullptr)},
                {"results",
                 {{"avgCapital", number(results.avgCapital)},
                  {"avgCleaningCost", number(results.avgCleaningCost)},
                  {"avgSingleUse", number(results.avgSingleUse)},
                  {"avgCPP", number(results.avgCPP)},
                  {"avgServiceCost", number(results.avgServiceCost)}}}};
    if (!scenario.otherExchange.empty())
        out["otherExchangePrices"] = pricesJson(scenario.otherExchange);
    if (!scenario.lifeCyclePrices.empty())
        out["lifeCyclePrices"] = pricesJson(scenario.lifeCyclePrices);
    if (scenario.lifeCycle) out["lifeCycle"] = *scenario.lifeCycle;
    return out;
}

Decoded<UsedPrice> decodePrice(const json& value) {
    Reader reader(value);
    const auto title = reader.text("title");
    const auto figure = reader.figure("value");
    const auto origin = reader.text("origin");
    const auto used = reader.reader.boolean("used");
    // Reports written before the flag was kept had every price matched as far as they say.
    const bool matched =
        !value.contains("matched") || reader.reader.boolean("matched").value_or(true);
    // Kept for edited figures since reports said what the form changed; absent before.
    std::optional<double> catalogueValue;
    if (value.contains("catalogueValue")) catalogueValue = reader.figure("catalogueValue");
    std::optional<std::string> priceDate;
    if (value.contains("priceDate")) priceDate = reader.text("priceDate");
    if (origin && *origin != catalogueOrigin && *origin != editedOrigin)
        reader.fail("origin", "Neither \"catalogue\" nor \"edited\"");
    if (reader.failed()) return reader.error();
    return UsedPrice{*title,         *figure,  *origin == editedOrigin, *used, matched,
                     catalogueValue, priceDate};
}

Decoded<ScenarioCost> decodeResults(const json& value) {
    Reader reader(value);
    const auto capital = reader.figure("avgCapital");
    const auto cleaning = reader.figure("avgCleaningCost");
    const auto singleUse = reader.figure("avgSingleUse");
    const auto cpp = reader.figure("avgCPP");
    const auto service = reader.figure("avgServiceCost");
    if (reader.failed()) return reader.error();
    return ScenarioCost{*capital, *cleaning, *singleUse, *cpp, *service};
}

// A form in the fixed layout the price lookup reads by position, its texts within the
// bounds of the report's other texts; anything else is refused with its place.
Decoded<EditPriceDataSource> decodeForm(const json& value) {
    JsonObjectReader reader(value);
    const json* listed = reader.array("sections");
    const auto& layout = EditPriceDataSource::rowsPerSection;
    if (listed && listed->size() != layout.size())
        return DecodingError{"Not the form's " + std::to_string(layout.size()) + " sections",
                             "sections"};
    auto sections =
        reader.failed() ? std::nullopt : reader.records("sections", decodeEditPriceSection);
    if (reader.failed()) return reader.error();
    const auto tooLong = [](const std::string& text) {
        return text.size() > ReportInputs::maxTextLength;
    };
    const std::string longer =
        "Longer than " + std::to_string(ReportInputs::maxTextLength) + " bytes";
    for (std::size_t at = 0; at < layout.size(); ++at) {
        const auto& section = (*sections)[at];
        const std::string place = "sections[" + std::to_string(at) + "]";
        if (section.rows.size() != layout[at])
            return DecodingError{"Not " + std::to_string(layout[at]) + " rows", place + ".rows"};
        if (tooLong(section.title)) return DecodingError{longer, place + ".title"};
        for (std::size_t row = 0; row < section.rows.size(); ++row) {
            const auto& entry = section.rows[row];
            const std::string rowPlace = place + ".rows[" + std::to_string(row) + "]";
            if (tooLong(entry.heading)) return DecodingError{longer, rowPlace + ".heading"};
            if (tooLong(entry.value)) return DecodingError{longer, rowPlace + ".value"};
        }
    }
    return EditPriceDataSource{std::move(*sections)};
}

// A member that is an object, read with `decode`, or null or absent (none); a fault in it is
// named with its place.
template <class T>
std::optional<T> objectOrNull(Reader& reader, const json& value, const std::string& key,
                              Decoded<T> (*decode)(const json&)) {
    const auto found = value.find(key);
    if (reader.failed() || found == value.end() || found->is_null()) return std::nullopt;
    auto decoded = found->is_object() ? decode(*found)
                                      : Decoded<T>(DecodingError{"Expected an object or null"});
    if (decoded) return std::move(decoded).value();
    const DecodingError failed = decoded.error().within(key);
    return reader.fail(failed.path, failed.reason);
}

// An optional array of exactly `count` prices: none when absent.
std::vector<UsedPrice> optionalPrices(Reader& reader, const json& value, const std::string& key,
                                      std::size_t count) {
    if (reader.failed() || !value.contains(key)) return {};
    const json* prices = reader.reader.array(key);
    if (prices && prices->size() != count)
        reader.fail(key, "Not " + std::to_string(count) + " prices");
    auto decoded = reader.failed() ? std::nullopt : reader.reader.records(key, decodePrice);
    return decoded ? std::move(*decoded) : std::vector<UsedPrice>{};
}

// A member read as objectOrNull reads one, which must be there, if only as null.
template <class T>
std::optional<T> requiredObjectOrNull(Reader& reader, const json& value, const std::string& key,
                                      Decoded<T> (*decode)(const json&)) {
    if (!reader.failed() && !value.contains(key))
        return reader.fail(key, "No value associated with key \"" + key + "\"");
    return objectOrNull(reader, value, key, decode);
}

Decoded<ReportInputs::Scenario> decodeScenario(const json& value) {
    Reader reader(value);
    ReportInputs::Scenario scenario;
    ScenarioInputs& inputs = scenario.inputs;
    const std::pair<const char*, std::string*> texts[] = {
        {"digitalQN", &inputs.digitalQN},
        {"fiber", &inputs.fiber},
        {"velmoraStoreSingleUse", &inputs.velmoraStoreSingleUse},
        {"compititorReuseable", &inputs.compititorReuseable},
        {"compititorSingleUse", &inputs.compititorSingleUse}};
    for (const auto& [key, text] : texts) {
        if (auto found = reader.text(key)) *text = std::move(*found);
    }
    const auto cases = reader.reader.integer64("noOfCases");
    if (cases && (*cases < 0 || *cases > maxCases))
        reader.fail("noOfCases", "Out of range 0 to " + std::to_string(maxCases));
    const auto contract = reader.reader.boolean("serviceContract");
    const json* prices = reader.reader.array("prices");
    if (prices && prices->size() > ReportInputs::maxPrices)
        reader.fail("prices", "More than " + std::to_string(ReportInputs::maxPrices) + " prices");
    auto used = reader.failed() ? std::nullopt : reader.reader.records("prices", decodePrice);
    scenario.editedPrice = requiredObjectOrNull(reader, value, "editedPrice", decodeForm);
    auto results = reader.failed() ? std::nullopt : reader.reader.record("results", decodeResults);
    // Optional: reports saved before they were kept have none; else each of them.
    scenario.otherExchange = optionalPrices(reader, value, "otherExchangePrices", 2);
    scenario.lifeCyclePrices =
        optionalPrices(reader, value, "lifeCyclePrices", ScenarioFigures::lifeCyclePriceCount);
    // Optional: present when the life-cycle view was on.
    scenario.lifeCycle = objectOrNull(reader, value, "lifeCycle", decodeLifeCycleSettings);
    if (reader.failed()) return reader.error();
    inputs.noOfCases = *cases;
    inputs.serviceContract = *contract;
    scenario.prices = std::move(*used);
    scenario.results = *results;
    return scenario;
}

}  // namespace

ReportInputs ReportInputs::of(const ComparisonExport& compared) {
    ReportInputs inputs;
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        if (const auto& made =
                tab == CalculationTab::current ? compared.current : compared.future) {
            const ScenarioFigures& figures = made->figures;
            inputs.scenario(tab) =
                Scenario{figures.inputs,        figures.prices,          figures.form,   made->cost,
                         figures.otherExchange, figures.lifeCyclePrices, made->lifeCycle};
        }
    }
    inputs.casesPerMonth = compared.comparison.noOfcasesPerMonth;
    inputs.environment = compared.environment;
    return inputs;
}

void to_json(json& out, const ReportInputs& inputs) {
    out = {{"format", ReportInputs::format},
           {"appVersion", inputs.appVersion},
           {"country",
            {{"name", inputs.countryName},
             {"countryCode", inputs.countryCode},
             {"currency", inputs.currency}}},
           {"language", inputs.language},
           {"lastUpdate", inputs.lastUpdate},
           {"current", inputs.current ? scenarioJson(*inputs.current) : json(nullptr)},
           {"future", inputs.future ? scenarioJson(*inputs.future) : json(nullptr)}};
    if (inputs.casesPerMonth) out["casesPerMonth"] = *inputs.casesPerMonth;
    out["environment"] = inputs.environment ? json(*inputs.environment) : json(nullptr);
}

std::string ReportInputs::jsonText(int indent) const {
    return json(*this).dump(indent, ' ', false, json::error_handler_t::replace);
}

Decoded<ReportInputs> ReportInputs::decode(std::string_view text) {
    if (text.size() > maxBytes)
        return DecodingError{"Larger than " + std::to_string(maxBytes) + " bytes"};
    const json value = BoundedJson::parse(text);
    if (value.is_discarded()) return DecodingError{"The data is not valid JSON"};
    if (!value.is_object()) return DecodingError{"Expected an object"};
    // Read as the last of them, a key given twice would let the report say one thing to a
    // reader of its text and another to the app.
    if (auto repeated = BoundedJson::repeatedKey(text))
        return DecodingError{"The key is given twice", std::move(*repeated)};
    Reader reader(value);
    const auto version = reader.reader.integer("format");
    if (version && (*version < oldestFormat || *version > format))
        reader.fail("format", "Format " + std::to_string(*version) + " is not known");
    ReportInputs inputs;
    if (auto found = reader.text("appVersion")) inputs.appVersion = std::move(*found);
    if (const json* country = reader.failed() ? nullptr : reader.reader.object("country")) {
        Reader place(*country);
        auto name = place.text("name");
        auto code = place.text("countryCode");
        auto currency = place.text("currency");
        if (place.failed()) {
            const DecodingError failed = place.error().within("country");
            reader.fail(failed.path, failed.reason);
        } else {
            inputs.countryName = std::move(*name);
            inputs.countryCode = std::move(*code);
            inputs.currency = std::move(*currency);
        }
    }
    if (auto found = reader.text("language")) inputs.language = std::move(*found);
    if (auto found = reader.text("lastUpdate")) inputs.lastUpdate = std::move(*found);
    // Each scenario null (not calculated) or a scenario.
    inputs.current = requiredObjectOrNull(reader, value, "current", decodeScenario);
    inputs.future = requiredObjectOrNull(reader, value, "future", decodeScenario);
    // Optional: reports saved before it was kept have none.
    if (!reader.failed() && value.contains("casesPerMonth")) {
        const auto cases = reader.reader.integer64("casesPerMonth");
        if (cases && (*cases < 0 || *cases > maxCases))
            reader.fail("casesPerMonth", "Out of range 0 to " + std::to_string(maxCases));
        inputs.casesPerMonth = cases;
    }
    // Null while the view was off; reports of older formats have none.
    if (version && *version >= environmentFormat)
        inputs.environment =
            requiredObjectOrNull(reader, value, "environment", decodeEnvironmentSettings);
    if (reader.failed()) return reader.error();
    return inputs;
}
