/*
 * Tests decoding of catalogue replies into envelopes through PriceDataModel, HeaderDataModel and
 * AnnualExchangeModel. A reply is a JSON object with status, code, message and a data array of
 * rows. Missing or null keys decode as absent values. A value of the wrong type anywhere fails the
 * whole reply, with a reason that names the row index and the key path. Identifiers outside the
 * signed 16-bit range are stored as 0 and logged, while exchange band limits are clamped to the
 * range. Nothing is logged when the reply fails.
 */
#include "catalogue/ResultEnvelope.h"

#include <gtest/gtest.h>

#include "NamedCase.h"
#include "StoreFixtures.h"
#include "platform/Log.h"

namespace {

// The full price row of StoreFixtures::fullPriceDatum; cases replace one key of it.
nlohmann::json priceRow() {
    // Every key is present and valid, and the nested ids match the row's foreign ids, so each case
    // can change one key and know the rest decodes.
    return nlohmann::json::parse(R"({
        "id": 11, "header_id": 1, "material_short_text_id": 2, "usage_id": 3,
        "item_description_id": 4, "latest_price": "1250.50", "old_price": "1200",
        "price_date": "2024-01-01", "country_id": 49, "language": "de",
        "created_at": "2024-01-01T10:00:00Z", "updated_at": "2024-02-01T10:00:00Z",
        "header_data": {"id": 1, "title": "VELMORA Reusable"},
        "material_short": {"id": 2, "title": "Dodadir AZ"},
        "usages_data": {"id": 3, "title": "Current Usage"},
        "item_description": {"id": 4, "title": "Price per Scope"}})");
}

// Wraps the rows in a successful envelope: status true, code 200, message "ok".
std::string reply(const std::vector<nlohmann::json>& rows) {
    return nlohmann::json{{"status", true}, {"code", 200}, {"message", "ok"}, {"data", rows}}
        .dump();
}

// Returns the decoded envelope, or nullptr after adding a non-fatal failure that shows the
// decoder's reason. The caller's ASSERT_TRUE then stops the test with that reason visible. The
// pointer points into `result`, which must outlive it.
template <class Envelope>
const Envelope* decoded(const Decoded<Envelope>& result) {
    if (!result) {
        ADD_FAILURE() << "did not decode: " << result.error().reason;
        return nullptr;
    }
    return &result.value();
}

}  // namespace

TEST(ResultEnvelope, APriceReplyDecodesEveryKey) {
    const auto result = PriceDataModel::decode(reply({priceRow()}));
    const auto* envelope = decoded(result);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->status, true);
    EXPECT_EQ(envelope->code, 200);
    EXPECT_EQ(envelope->message, "ok");
    ASSERT_TRUE(envelope->data && envelope->data->size() == 1);
    EXPECT_EQ(envelope->data->front(), StoreFixtures::fullPriceDatum());
}

namespace {

struct AbsentCase {
    const char* rule;
    std::string reply;
    // Distinguishes an absent list from an empty one: nullopt means data itself must decode as
    // absent.
    std::optional<std::size_t> rows;  // none: no list at all
};

class ResultEnvelopeAbsentTest : public testing::TestWithParam<AbsentCase> {};

std::vector<AbsentCase> absentCases() {
    // Every top-level key of the full row is set to null, the nested title objects included, so no
    // value survives.
    auto nulls = priceRow();
    for (auto& [key, value] : nulls.items())
        value = nullptr;
    // Null and missing data give no list at all, while [] gives an empty one. A reply without
    // status, or with status, code and message all null, still decodes.
    return {
        {"DataNullGivesNoRows", R"({"status": true, "data": null})", std::nullopt},
        {"DataMissingGivesNoRows", R"({"status": true})", std::nullopt},
        {"DataEmptyGivesAnEmptyList", R"({"data": []})", 0},
        {"EveryKeyOfARowNull", reply({nulls}), 1},
        {"ARowWithoutKeys", reply({nlohmann::json::object()}), 1},
        {"AnEnvelopeOfNulls", R"({"status": null, "code": null, "message": null})", std::nullopt},
    };
}

}  // namespace

TEST_P(ResultEnvelopeAbsentTest, MissingAndNullKeysAreAbsentValues) {
    const auto result = PriceDataModel::decode(GetParam().reply);
    const auto* envelope = decoded(result);
    ASSERT_TRUE(envelope);
    ASSERT_EQ(envelope->data.has_value(), GetParam().rows.has_value());
    if (!GetParam().rows) return;
    ASSERT_EQ(envelope->data->size(), *GetParam().rows);
    for (const auto& row : *envelope->data)
        EXPECT_EQ(row, PriceDatum{});
}

INSTANTIATE_TEST_SUITE_P(ResultEnvelope, ResultEnvelopeAbsentTest, testing::ValuesIn(absentCases()),
                         NamedCase());

namespace {

struct WrongTypeCase {
    const char* rule;
    std::string key;
    nlohmann::json value;
    const char* reason;
};

class ResultEnvelopeWrongTypeTest : public testing::TestWithParam<WrongTypeCase> {};

std::vector<WrongTypeCase> wrongTypeCases() {
    // The spoiled key always sits in the middle row, so each reason starts with data[1]. A
    // fraction such as 49.5 fails a whole-number field, though 7.0 passes further below. A boolean
    // is not taken as a number. Languages are checked by exact text, so "EN" fails like "it". A
    // nested key is reported as a dotted path.
    return {
        {"APriceSentAsANumber", "latest_price", 12.5, R"(data[1]: "latest_price" is not a text)"},
        {"ANumberSentAsText", "id", "11", R"(data[1]: "id" is not a number)"},
        {"AFractionWhereAWholeNumberBelongs", "country_id", 49.5,
         R"(data[1]: "country_id" is not a whole number)"},
        {"ALanguageOtherThanTheFive", "language", "it",
         R"(data[1]: "language" "it" is not a catalogue language)"},
        {"ALanguageCodeInCapitals", "language", "EN",
         R"(data[1]: "language" "EN" is not a catalogue language)"},
        {"ANestedTitleThatIsNotAnObject", "header_data", "VELMORA Reusable",
         R"(data[1]: "header_data" is not an object)"},
        {"ANestedTitleOfTheWrongType",
         "usages_data",
         {{"id", 3}, {"title", 3}},
         R"(data[1]: "usages_data.title" is not a text)"},
        {"AFlagWhereANumberBelongs", "usage_id", true, R"(data[1]: "usage_id" is not a number)"},
    };
}

}  // namespace

TEST_P(ResultEnvelopeWrongTypeTest, AValueOfTheWrongTypeFailsTheWholeReply) {
    auto spoiled = priceRow();
    spoiled[GetParam().key] = GetParam().value;
    // The bad row sits between two valid ones, and the decoder keeps none of them: the reply fails
    // as a whole.
    const auto result = PriceDataModel::decode(reply({priceRow(), spoiled, priceRow()}));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(ResultEnvelope, ResultEnvelopeWrongTypeTest,
                         testing::ValuesIn(wrongTypeCases()), NamedCase());

namespace {

struct NoEnvelopeCase {
    const char* rule;
    const char* reply;
    const char* reason;
};

class ResultEnvelopeNoEnvelopeTest : public testing::TestWithParam<NoEnvelopeCase> {};

// Each level gives its own reason: text that does not parse, the empty body included; JSON that is
// not an object; envelope keys of the wrong type, prefixed "reply:"; and a row that is not an
// object, reported by index without a key. In "ARowThatIsNotAnObject" the first row {"id": 1}
// decodes, so the failure is at data[1].
const NoEnvelopeCase noEnvelopeCases[] = {
    {"AnHTMLErrorPage", "<html><body>502 Bad Gateway</body></html>", "the reply is not JSON"},
    {"AnEmptyBody", "", "the reply is not JSON"},
    {"ABareList", "[]", "the reply is not a JSON object"},
    {"AStatusThatIsText", R"({"status": "true", "data": []})",
     R"(reply: "status" is not a boolean)"},
    {"ACodeThatIsText", R"({"code": "200"})", R"(reply: "code" is not a number)"},
    {"DataThatIsAnObject", R"({"data": {"id": 1}})", R"(reply: "data" is not an array)"},
    {"ARowThatIsNotAnObject", R"({"data": [{"id": 1}, 2]})", "data[1] is not an object"},
    {"ANullRow", R"({"data": [null]})", "data[0] is not an object"},
};

}  // namespace

TEST_P(ResultEnvelopeNoEnvelopeTest, AReplyThatIsNoEnvelopeFails) {
    // These cases decode with HeaderDataModel, since the envelope is checked before any row's
    // fields.
    const auto result = HeaderDataModel::decode(GetParam().reply);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(ResultEnvelope, ResultEnvelopeNoEnvelopeTest,
                         testing::ValuesIn(noEnvelopeCases), NamedCase());

TEST(ResultEnvelope, AnIdentifierBeyondSixteenBitsIsStoredAsZeroAndTheRowKept) {
    // 40000 is above 32767 and -32769 is below -32768. 1e6 is a floating number outside the range.
    // 32767 and -32768 lie exactly on the limits and are kept, and 7.0 is taken as the whole
    // number 7.
    auto tooLarge = priceRow();
    tooLarge["id"] = 40000;
    tooLarge["header_id"] = 40000;
    auto nestedTooSmall = priceRow();
    nestedTooSmall["material_short"]["id"] = -32769;
    nestedTooSmall["country_id"] = 1e6;
    auto atTheLimits = priceRow();
    atTheLimits["id"] = 32767;
    atTheLimits["country_id"] = -32768;
    atTheLimits["usage_id"] = 7.0;

    Log::Capture log;
    const auto result = PriceDataModel::decode(reply({tooLarge, atTheLimits, nestedTooSmall}));
    const auto* envelope = decoded(result);
    ASSERT_TRUE(envelope);
    ASSERT_EQ(envelope->data->size(), 3u);
    // Only the identifiers that did not fit change; prices and titles stay as sent.
    auto expected = StoreFixtures::fullPriceDatum();
    expected.id = 0;
    expected.headerID = 0;
    EXPECT_EQ((*envelope->data)[0], expected);
    expected = StoreFixtures::fullPriceDatum();
    expected.id = 32767;
    expected.countryID = -32768;
    expected.usageID = 7;
    EXPECT_EQ((*envelope->data)[1], expected);
    expected = StoreFixtures::fullPriceDatum();
    expected.materialShort->id = 0;
    expected.countryID = 0;
    EXPECT_EQ((*envelope->data)[2], expected);
    // A value sent as a floating number is logged with its fraction, so 1e6 shows as 1000000.0.
    // Values on the limits, as in data[1], log nothing.
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            R"(Catalogue reply of PriceDatum rows: data[0]: "id" 40000 is outside -32768...32767, stored as 0)",
            R"(Catalogue reply of PriceDatum rows: data[0]: "header_id" 40000 is outside -32768...32767, stored as 0)",
            R"(Catalogue reply of PriceDatum rows: data[2]: "country_id" 1000000.0 is outside -32768...32767, stored as 0)",
            R"(Catalogue reply of PriceDatum rows: data[2]: "material_short.id" -32769 is outside -32768...32767, stored as 0)",
        }));
}

TEST(ResultEnvelope, TitleAndExchangeRowsBeyondSixteenBitsAreKeptToo) {
    Log::Capture log;
    const auto titles = HeaderDataModel::decode(
        R"({"data": [{"id": 70000, "title": "Too far"}, {"id": 3, "title": "Future Usage"}]})");
    ASSERT_TRUE(decoded(titles));
    EXPECT_EQ(*titles.value().data,
              (std::vector<ModelDetail>{{0, "Too far"}, {3, "Future Usage"}}));
    EXPECT_TRUE(log.contains(
        R"(ModelDetail rows: data[0]: "id" 70000 is outside -32768...32767, stored as 0)"));

    // Band limits are clamped, so that a band stays where it lies among the others;
    // identifiers, the tier's among them, become 0.
    const auto bands = AnnualExchangeModel::decode(R"({"data": [
        {"id": 99999, "tier_id": 3, "annual_exchange_min": 26, "annual_exchange_max": 40000,
         "tier_detail": {"id": 1e6, "title": "Tier 3"}},
        {"id": 4, "annual_exchange_min": -40000, "annual_exchange_max": 32767}]})");
    ASSERT_TRUE(decoded(bands));
    const auto& rows = *bands.value().data;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 0);
    EXPECT_EQ(rows[0].tierID, 3);
    EXPECT_EQ(rows[0].annualExchangeMin, 26);
    EXPECT_EQ(rows[0].annualExchangeMax, 32767);
    EXPECT_EQ(rows[0].tierDetail, (ModelDetail{0, "Tier 3"}));
    EXPECT_EQ(rows[1].annualExchangeMin, -32768);
    EXPECT_EQ(rows[1].annualExchangeMax, 32767);
    EXPECT_TRUE(log.contains(
        R"(ExchangeDatum rows: data[0]: "annual_exchange_max" 40000 is outside -32768...32767, stored as 32767)"));
    EXPECT_TRUE(log.contains(
        R"(ExchangeDatum rows: data[0]: "tier_detail.id" 1000000.0 is outside -32768...32767, stored as 0)"));
    EXPECT_TRUE(log.contains(
        R"(ExchangeDatum rows: data[1]: "annual_exchange_min" -40000 is outside -32768...32767, stored as -32768)"));
    // One line for the title of id 70000, plus four for the bands: row 0's id, max and
    // tier_detail.id, and row 1's min.
    EXPECT_EQ(log.lines().size(), 5u);
}

TEST(ResultEnvelope, AWrongTypeFailsTheReplyEvenAfterAnIdentifierOutOfRange) {
    auto tooLarge = priceRow();
    tooLarge["id"] = 99999;
    auto wrong = priceRow();
    wrong["old_price"] = 1200;
    Log::Capture log;
    // Row 0's id of 99999 would be logged in a reply that decodes, but row 1's numeric old_price
    // fails the reply, so the log stays empty.
    const auto result = PriceDataModel::decode(reply({tooLarge, wrong}));
    EXPECT_TRUE(log.lines().empty());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().reason, R"(data[1]: "old_price" is not a text)");
}

TEST(ResultEnvelope, AnExchangeRowKeepsAnyLanguageText) {
    // Unlike a price row, an exchange row accepts "it" as its language, and it keeps a price text
    // such as "1.500,00" as sent.
    const auto result = AnnualExchangeModel::decode(R"({"status": true, "data": [{
        "id": 5, "tier_id": 2, "annual_exchange_min": 0, "annual_exchange_max": 25,
        "annual_exchange_price": "1.500,00", "created_at": "c", "country_id": 39,
        "language": "it", "updated_at": "u", "tier_detail": {"id": 2, "title": "Tier 2"}}]})");
    const auto* envelope = decoded(result);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->data->front(), (ExchangeDatum{.id = 5,
                                                      .tierID = 2,
                                                      .annualExchangeMin = 0,
                                                      .annualExchangeMax = 25,
                                                      .annualExchangePrice = "1.500,00",
                                                      .createdAt = "c",
                                                      .countryID = 39,
                                                      .language = "it",
                                                      .updatedAt = "u",
                                                      .tierDetail = ModelDetail{2, "Tier 2"}}));
}
