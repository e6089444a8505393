#include "reports/PDFDocumentCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "CraftedPdf.h"
#include "NamedCase.h"
#include "SampleReportInputs.h"
#include "SmallPdf.h"
#include "TestSupport.h"
#include "platform/Log.h"
#include "reports/ReportInputsFile.h"

namespace {

using Kind = PDFDocumentCheck::Refused::Kind;

class RenderBombTest : public testing::TestWithParam<CraftedPdf::Bomb> {};

}  // namespace

// Each crafted document is refused as past a bound, named by what went past it, before a
// renderer sees a byte of it.
TEST_P(RenderBombTest, IsRefusedAsPastABound) {
    const std::string pdf = GetParam().make();
    ASSERT_LE(pdf.size(), 8u * 1024 * 1024);
    const auto checked = PDFDocumentCheck::check(pdf);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().kind, GetParam().unreadable ? Kind::unreadable : Kind::overBound)
        << checked.error().detail;
    EXPECT_NE(checked.error().detail.find(GetParam().says), std::string::npos)
        << checked.error().detail;
}

INSTANTIATE_TEST_SUITE_P(Crafted, RenderBombTest, testing::ValuesIn(CraftedPdf::renderBombs()),
                         NamedCase());

TEST(PDFDocumentCheck, AReportAndADocumentOfEveryAllowedShapePass) {
    const struct {
        const char* rule;
        std::string pdf;
    } cases[] = {
        {"a report with its inputs embedded",
         ReportInputsFile::embed(smallPdf("Ward details"), sampleReportInputs()).value()},
        {"a JPEG, a JPEG 2000 and a Flate picture of a page's size, a font, a short predictor",
         CraftedPdf::page(
             "/MediaBox [0 0 595 842] /Resources << /XObject << /A 7 0 R /B 8 0 R /C 9 0 R >> "
             "/Font << /F 10 0 R >> >>",
             "/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 64 >>",
             CraftedPdf::deflated(std::string(65 * 4, '\0')),
             {CraftedPdf::stream("/Type /XObject /Subtype /Image /Width 1190 /Height 1684 "
                                 "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                                 CraftedPdf::jpegHeader(1190, 1684, 3)),
              CraftedPdf::stream("/Type /XObject /Subtype /Image /Width 1190 /Height 1684 "
                                 "/BitsPerComponent 8 /Filter /JPXDecode",
                                 CraftedPdf::jpeg2000Header(1190, 1684, 3)),
              CraftedPdf::stream("/Type /XObject /Subtype /Image /Width 1190 /Height 1684 "
                                 "/ColorSpace [/ICCBased 11 0 R] /BitsPerComponent 8 "
                                 "/Filter /FlateDecode",
                                 CraftedPdf::deflated(std::string(1190 * 1684 * 3, '\x7F'))),
              "<< /Type /Font /Subtype /TrueType /BaseFont /Crafted /FontDescriptor 12 0 R >>",
              CraftedPdf::stream("/N 3 /Filter /FlateDecode",
                                 CraftedPdf::deflated(std::string(3000, 'p'))),
              "<< /Type /FontDescriptor /FontName /Crafted /Flags 32 /FontFile2 13 0 R >>",
              CraftedPdf::stream("/Filter /FlateDecode",
                                 CraftedPdf::deflated(std::string(200000, 'f')))})},
        {"an unfiltered inline picture in the page",
         CraftedPdf::page("/MediaBox [0 0 200 200] /Resources << >>", "",
                          "q 20 0 0 20 0 0 cm BI /W 2 /H 2 /CS /G /BPC 8 ID abcd\nEI Q")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto checked = PDFDocumentCheck::check(c.pdf);
        EXPECT_TRUE(checked) << (checked ? "" : checked.error().detail);
    }
}

// The renderer is given the bytes that were checked, or none: a file it cannot open, a
// FIFO or one too large is refused as unreadable, logged without its user's address.
TEST(PDFDocumentCheck, ReadsTheFileItChecksAndSaysWhyNot) {
    const auto folder = TestSupport::home() / "checked";
    const std::string report = smallPdf("Ward details");
    const struct {
        const char* rule;
        std::string bytes;
        std::optional<Kind> refused;
    } cases[] = {
        {"a report is read whole", report, std::nullopt},
        {"what is no PDF is unreadable", "%PDF-1.4 cut short", Kind::unreadable},
        {"a file past the size cap is unreadable", report + std::string(8 * 1024 * 1024, '%'),
         Kind::unreadable},
        {"a bomb is past a bound", CraftedPdf::renderBombs().front().make(), Kind::overBound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto file = folder / "Ward_Q3_05dot12dot2026_02_07_09_anndotlee@exampledotcom.pdf";
        TestSupport::writeFile(file, c.bytes);
        const Log::Capture log;
        const auto read = PDFDocumentCheck::read(file);
        EXPECT_EQ(read.has_value(), !c.refused);
        if (read) {
            EXPECT_EQ(*read, c.bytes);
            continue;
        }
        EXPECT_EQ(read.error().kind, *c.refused);
        EXPECT_TRUE(
            log.contains("PDF check: Ward_Q3_05dot12dot2026_02_07_09_\u2026.pdf is not "
                         "given to the renderer: " +
                         read.error().detail));
    }
}
