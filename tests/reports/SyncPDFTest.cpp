/*
 * Checks SyncPDF's JSON form: a reset ReportForm reads as 28 keys at their reset values, and
 * decodeSyncPDF rebuilds its own encoding, takes whole numbers for figures and names the key of
 * any missing, null or mistyped value.
 */
#include "reports/SyncPDF.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ReportsFixture.h"
#include "platform/Log.h"
#include "reports/ReportForm.h"

TEST(SyncPDF, ResetFormEncodesEveryKeyAtItsResetValue) {
    ReportForm form;
    // The write fills every figure and changes a text and a flag, so the reset is seen to undo
    // each kind of value.
    form.write([](SyncPDF& written) {
        written = ReportsFixture::formWithFigures(7);
        written.pdf_name = "Ward 3";
        written.currentServiceCostEnabled = false;
    });
    form.reset();

    const nlohmann::json encoded = form.read();
    ASSERT_EQ(encoded.size(), 28u);
    int numbers = 0, texts = 0, flags = 0;
    for (const auto& [key, value] : encoded.items()) {
        SCOPED_TRACE(key);
        if (value.is_number()) {
            ++numbers;
            EXPECT_EQ(value.get<double>(), 0.0);
        } else if (value.is_string()) {
            ++texts;
            EXPECT_EQ(value.get<std::string>(), "");
        } else {
            ++flags;
            EXPECT_EQ(value, true);
        }
    }
    EXPECT_EQ(numbers, 19);
    EXPECT_EQ(texts, 7);
    EXPECT_EQ(flags, 2);
    // After this form's write and reset, the shared form still reads as a default SyncPDF.
    EXPECT_EQ(ReportForm::shared().read(), SyncPDF{});
}

TEST(SyncPDF, DecodesItsOwnEncodingAndRequiresEveryKeyWithItsType) {
    SyncPDF full = ReportsFixture::formWithFigures(1.5);
    full.pdf_id = "Ward_Q3_05dot12dot2026_02_07_09_u.pdf";
    full.user_email = "u@example.com";
    full.language = "fr";
    full.date_time = "05.12.2026";
    full.pdf_description = "Q3";
    full.pdf_name = "Ward";
    full.pdf_file = full.pdf_id;
    full.futureServiceCostEnabled = false;
    const nlohmann::json encoded = full;
    ASSERT_EQ(decodeSyncPDF(encoded.dump()).value(), full);

    auto integerFigure = encoded;
    // A whole number where a figure is expected decodes as that figure, so 40 reads back as 40.0.
    integerFigure["cases_per_month"] = 40;
    EXPECT_EQ(decodeSyncPDF(integerFigure.dump())->cases_per_month, 40.0);

    // Each fault is reported at its key.
    for (const auto& [key, value] : encoded.items()) {
        SCOPED_TRACE(key);
        auto missing = encoded;
        missing.erase(key);
        auto wrongType = encoded;
        // Texts get the number 1, and every other value, figures and flags alike, gets the text
        // "1".
        wrongType[key] = value.is_string() ? nlohmann::json(1) : nlohmann::json("1");
        auto null = encoded;
        null[key] = nullptr;
        // Every key and fault is tried, whichever fails first.
        for (const auto& faulty : {missing, wrongType, null}) {
            const auto decoded = decodeSyncPDF(faulty.dump());
            EXPECT_FALSE(decoded) << faulty.dump();
            if (!decoded) {
                EXPECT_EQ(decoded.error().path, key);
            }
        }
    }

    // A top-level value that is not an object, and text that is not JSON, both fail with a reason.
    EXPECT_EQ(decodeSyncPDF("[1, 2]").error().reason, "Expected an object but found array");
    EXPECT_EQ(decodeSyncPDF("{\"average_cpp\": ").error().reason, "not JSON");
}
