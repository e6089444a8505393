#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "StandinProcess.h"
#include "TestSupport.h"
#include "catalogue/SharedDB.h"
#include "platform/DateText.h"
#include "platform/RunLoop.h"
#include "reports/ReportForm.h"
#include "reports/SaveReportViewModel.h"

namespace {

struct Run {
    int status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error, for failure messages
};

// Runs velmora-cli with the stand-in's settings in the environment, as a user
// would from a shell.
Run cli(const std::string& arguments) {
    Run run;
    const auto errors = TestSupport::home() / "cli-errors.txt";
    FILE* pipe = popen(
        (std::string(VELMORA_CLI_BINARY) + " " + arguments + " 2>" + errors.string()).c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = TestSupport::readFile(errors);
    return run;
}

const std::string currentFlags =
    "--digital 40 --fiber 30 --competitor-reusable 10 --single-use 10 "
    "--competitor-single-use 10 --cases 20 --contract on";
const std::string futureFlags =
    "--future-digital 60 --future-fiber 20 --future-single-use 20 --future-contract on";

}  // namespace

TEST(VelmoraCli, SignInChooseACountryAndCompareGivesTheWorkedExamples) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    EXPECT_EQ(cli("sign-in anna.berger@velmora-demo.com").output, "Anna Berger\n");
    EXPECT_EQ(cli("countries").output,
              "France\tfr\t€\nGermany\tde\t€\nSpain\tes\t€\nAustralia\tau\tA$\n");
    EXPECT_EQ(cli("select-country Germany").status, 0);

    const auto compared = cli("compare --json " + currentFlags + " " + futureFlags);
    EXPECT_EQ(compared.status, 0);
    const auto figures = nlohmann::json::parse(compared.output);
    EXPECT_DOUBLE_EQ(figures["current"]["avgCapital"].get<double>(), 312.5);
    EXPECT_DOUBLE_EQ(figures["current"]["avgCleaningCost"].get<double>(), 38);
    EXPECT_DOUBLE_EQ(figures["current"]["avgSingleUse"].get<double>(), 170);
    EXPECT_DOUBLE_EQ(figures["current"]["avgCPP"].get<double>(), 566.2);
    EXPECT_DOUBLE_EQ(figures["current"]["avgServiceCost"].get<double>(), 44);
    EXPECT_DOUBLE_EQ(figures["future"]["avgCapital"].get<double>(), 125);
    EXPECT_DOUBLE_EQ(figures["future"]["avgCPP"].get<double>(), 87752.0 / 240);
    EXPECT_EQ(figures["currentCPP"], 566);
    EXPECT_EQ(figures["futureCPP"], 365);
    EXPECT_EQ(figures["threeYearCurrent"], 407520);
    EXPECT_EQ(figures["threeYearFuture"], 262800);

    // As the screen shows amounts: the currency text, then the whole number, in the
    // language the country chose.
    const auto shown = cli("calculate current " + currentFlags);
    EXPECT_NE(shown.output.find("€566\n"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("Investition"), std::string::npos) << shown.output;
}

TEST(VelmoraCli, RefusedInputsAndUnknownCommands) {
    struct Case {
        const char* rule;
        std::string arguments;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"shares not adding up", "calculate future --digital 50 --fiber 40 --cases 20 --json", 1,
         "null\n"},
        {"no cases", "calculate future --digital 50 --fiber 50 --cases 0", 1, ""},
        {"refused scenario in a comparison counts 0",
         "compare --json --digital 40 --cases 20 " + futureFlags, 1, ""},
        {"unknown command", "bogus", 2, ""},
        {"switch that is neither on nor off", "calculate future --contract maybe", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        if (!c.output.empty()) {
            EXPECT_EQ(run.output, c.output);
        }
    }
    const auto refused =
        nlohmann::json::parse(cli("compare --json --digital 40 --cases 20 " + futureFlags).output);
    EXPECT_TRUE(refused["current"].is_null());
    EXPECT_EQ(refused["currentCPP"], 0);
}

TEST(VelmoraCli, OfflineCountryChoiceSaysSo) {
    StandinProcess standin({"--fault", "probe=empty"});
    ASSERT_TRUE(standin.running());
    ASSERT_EQ(cli("sign-in anna.berger@velmora-demo.com").status, 0);
    EXPECT_EQ(cli("select-country France").status, 1);
}

TEST(VelmoraCli, ReportsAreListedSearchedAndUploadedOnce) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    ASSERT_EQ(cli("sign-in anna.berger@velmora-demo.com").status, 0);
    ASSERT_EQ(cli("select-country France").status, 0);
    // Two reports saved as the save dialog saves them, in this process, into the same
    // home folder the tool uses.
    {
        RunLoop loop;
        ReportForm::shared().write([](SyncPDF& form) {
            form.user_email = "anna.berger@velmora-demo.com";
            form.average_cpp = 566.2;
            form.date_time = DateText::now(DateText::day);  // as the calculator fills it
        });
        SaveReportViewModel save(ReportForm::shared(), SharedDB::shared(), UserDefaults::standard(),
                                 LocalizationSystem::shared());
        const auto pdf = [] { return std::optional<std::string>("%PDF-1.4\n%%EOF\n"); };
        const auto at = std::chrono::system_clock::now();
        ASSERT_TRUE(save.save(
            "Ward 4", "Quarterly review", pdf, [](const std::string&) {}, at));
        ASSERT_TRUE(save.save(
            "St. Mary", "Budget", pdf, [](const std::string&) {}, at + std::chrono::seconds(1)));
        SharedDB::shared().updateQueue().waitUntilAllOperationsAreFinished();
    }
    const auto listed = cli("reports list").output;
    EXPECT_NE(listed.find("Ward 4\tQuarterly review\t"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Stdot Mary\tBudget\t"), std::string::npos) << listed;
    EXPECT_EQ(cli("reports list review").output.find("Stdot Mary"), std::string::npos);

    const auto synced = cli("reports sync");
    EXPECT_EQ(synced.status, 0) << synced.errors;
    const std::string uploads = TestSupport::readFile(standin.uploads());
    EXPECT_EQ(std::count(uploads.begin(), uploads.end(), '\n'), 2) << uploads;
    EXPECT_NE(uploads.find("\"pdf_name\":\"Ward 4\""), std::string::npos) << uploads;
    // Both are marked as sent: a second sync sends nothing.
    EXPECT_EQ(cli("reports sync").output, "All the PDFs are pushed to server.\n");
    EXPECT_EQ(TestSupport::readFile(standin.uploads()), uploads);
}
