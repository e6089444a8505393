#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CraftedPdf.h"
#include "NamedCase.h"
#include "Sanitized.h"
#include "TestSupport.h"

// Reports crafted to make reading their inputs expensive, dropped where a colleague's or a
// downloaded report would arrive, and read with `velmora-cli report inputs`: each ends in
// a plain refusal within 2 s and 256 MiB of address space.

namespace fs = std::filesystem;

struct CraftedReport {
    const char* rule;
    std::function<void(const fs::path&)> make;
    const char* says;  // a part of the refusal; empty: any refusal
};

namespace {

// The bounds a crafted file is read under. A sanitizer reserves terabytes of address space for
// its shadow memory, which no 256 MB limit admits, and slows the reading several times: there
// the time bound is wider and the memory bound is the sanitizer's own business.
const std::string bounds =
    sanitized ? "exec timeout -s KILL 20 '" : "ulimit -v 262144; exec timeout -s KILL 2 '";

struct Bounded {
    int status = -1;  // 124 when the time ran out; -1 when killed by a signal
    std::string output;
    std::string errors;
};

Bounded readInputsBounded(const fs::path& file) {
    Bounded run;
    const auto errors = TestSupport::home() / "crafted-errors.txt";
    const std::string command = bounds + std::string(VELMORA_CLI_BINARY) + "' report inputs '" +
                                file.string() + "' 2>'" + errors.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (const size_t read = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = TestSupport::readFile(errors);
    return run;
}

void write(const fs::path& file, const std::string& bytes) {
    TestSupport::writeFile(file, bytes);
}

// Some 16 GiB of zeros under three FlateDecode filters: a few kilobytes in the file.
std::string threeLayers() {
    return CraftedPdf::deflated(CraftedPdf::zeros(16 * 1024), 2);
}

const CraftedReport craftedReports[] = {
    {"ThreeFlateDecodeFilters",
     [](const fs::path& file) {
         write(file, CraftedPdf::report("/Filter [/FlateDecode /FlateDecode /FlateDecode]",
                                        threeLayers()));
     },
     "not a single FlateDecode filter"},
    {"APngPredictorOfTwoBillionColumns",
     [](const fs::path& file) {
         write(file, CraftedPdf::report("/Filter /FlateDecode /DecodeParms << /Predictor 12 "
                                        "/Colors 1 /Columns 2000000000 >>",
                                        CraftedPdf::deflated(std::string(4096, 'x'))));
     },
     "a stream with DecodeParms"},
    {"FourFiltersWithAPredictor",
     [](const fs::path& file) {
         write(file, CraftedPdf::report(
                         "/Filter [/FlateDecode /FlateDecode /FlateDecode /FlateDecode] "
                         "/DecodeParms [null null null << /Predictor 12 /Columns 2000000000 >>]",
                         CraftedPdf::deflated(std::string(4096, 'x'), 4)));
     },
     "not a single FlateDecode filter"},
    {"AnotherFilter",
     [](const fs::path& file) {
         write(file, CraftedPdf::report("/Filter /ASCIIHexDecode", std::string(8192, 'A')));
     },
     "not a single FlateDecode filter"},
    {"DataInAnotherFile",
     [](const fs::path& file) {
         write(file, CraftedPdf::report("/Filter /FlateDecode /F (/dev/zero)",
                                        CraftedPdf::deflated("{}")));
     },
     "a stream with F"},
    // Gigabytes out of one filter: decoding stops at the bound instead of running on.
    {"OneFilterInflatingFarPastTheBound",
     [](const fs::path& file) {
         write(file, CraftedPdf::report("/Filter /FlateDecode", CraftedPdf::zeros(7 * 1024)));
     },
     "the embedded file is too large"},
    {"ADocumentLargerThan8MB",
     [](const fs::path& file) {
         write(file, CraftedPdf::report("/Filter /FlateDecode", CraftedPdf::deflated("{}")) +
                         std::string(8 * 1024 * 1024, '%'));
     },
     "larger than 8388608 bytes"},
    {"AFifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
     "not a regular file"},
    {"ACrossReferenceStreamUnderThreeFilters",
     [](const fs::path& file) { write(file, CraftedPdf::reportWithXRefStream(threeLayers(), 3)); },
     ""},
};

// The documents that the preview refuses (CraftedPdf::renderBombs): reading their inputs
// never decodes their pages, fonts or pictures.
std::vector<CraftedReport> renderBombReports() {
    std::vector<CraftedReport> reports;
    for (const CraftedPdf::Bomb& bomb : CraftedPdf::renderBombs())
        reports.push_back(
            {bomb.rule, [&bomb](const fs::path& file) { write(file, bomb.make()); }, ""});
    return reports;
}

class CraftedReportTest : public testing::TestWithParam<CraftedReport> {};

}  // namespace

TEST_P(CraftedReportTest, EndsInAPlainRefusalWithinItsBounds) {
    const fs::path file = TestSupport::home() / "crafted.pdf";
    fs::remove(file);  // one row's file, whatever the row before left
    GetParam().make(file);
    const Bounded run = readInputsBounded(file);
    EXPECT_EQ(run.status, 1) << "124 or -1: the time or the memory ran out\n" << run.errors;
    EXPECT_TRUE(run.output.empty()) << run.output;
    // The log's line may come first; the last line is the refusal.
    ASSERT_FALSE(run.errors.empty());
    ASSERT_EQ(run.errors.back(), '\n');
    const std::size_t lastLine = run.errors.rfind('\n', run.errors.size() - 2) + 1;
    const std::string refusal = run.errors.substr(lastLine);
    EXPECT_EQ(refusal.rfind(file.string() + ": ", 0), 0u) << run.errors;
    EXPECT_NE(refusal.find(GetParam().says), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Probes, CraftedReportTest, testing::ValuesIn(craftedReports), NamedCase());
INSTANTIATE_TEST_SUITE_P(RenderBombs, CraftedReportTest, testing::ValuesIn(renderBombReports()),
                         NamedCase());
