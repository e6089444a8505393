#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "CatalogueFixture.h"
#include "NamedCase.h"
#include "SampleReportInputs.h"
#include "SmallPdf.h"
#include "StandinStart.h"
#include "StoreSnapshot.h"
#include "TestSupport.h"
#include "TypedNumbers.h"
#include "XlsxCells.h"
#include "calculation/EnvironmentPreset.h"
#include "calculation/ModelScope.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/EditPriceViewModel.h"
#include "catalogue/SharedDB.h"
#include "platform/DateText.h"
#include "platform/FileLocations.h"
#include "platform/NumberWriter.h"
#include "platform/RunLoop.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "reports/ComparisonWorkbook.h"
#include "reports/ReportForm.h"
#include "reports/ReportInputsFile.h"
#include "reports/SaveReportViewModel.h"
#include "shell/AppDependencies.h"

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

// velmora-cli started as a shell starts it, its standard output read line by line as the
// tool writes it, while the test goes on.
class RunningCli final {
public:
    explicit RunningCli(const std::string& arguments)
        : pipe(popen((std::string(VELMORA_CLI_BINARY) + " " + arguments + " 2>" +
                      (TestSupport::home() / "cli-errors.txt").string())
                         .c_str(),
                     "r")) {}
    ~RunningCli() { status(); }
    RunningCli(const RunningCli&) = delete;
    RunningCli& operator=(const RunningCli&) = delete;

    // The next whole line, waiting for it up to `patience`; nothing when none came by
    // then or the tool ended first.
    std::optional<std::string> line(std::chrono::milliseconds patience) {
        const auto until = std::chrono::steady_clock::now() + patience;
        for (;;) {
            if (const auto end = unread.find('\n'); end != std::string::npos) {
                std::string whole = unread.substr(0, end + 1);
                unread.erase(0, end + 1);
                return whole;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd ready{fileno(pipe), POLLIN, 0};
            if (!pipe || poll(&ready, 1, std::max<long>(left.count(), 0)) <= 0) return {};
            char buffer[4096];
            const ssize_t got = read(fileno(pipe), buffer, sizeof buffer);
            if (got <= 0) return {};
            unread.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // Waits for the tool to end; its exit status.
    int status() {
        if (pipe) {
            const int waited = pclose(std::exchange(pipe, nullptr));
            exitStatus = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
        }
        return exitStatus;
    }
    std::string errors() const {
        return TestSupport::readFile(TestSupport::home() / "cli-errors.txt");
    }

private:
    FILE* pipe = nullptr;
    std::string unread;
    int exitStatus = -1;
};

// Waits up to a minute for `condition`, looking again every 20 ms.
bool eventually(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        usleep(20000);
    }
    return true;
}

const std::string currentFlags =
    "--digital 40 --fiber 30 --competitor-reusable 10 --single-use 10 "
    "--competitor-single-use 10 --cases 20 --contract on";
const std::string futureFlags =
    "--future-digital 60 --future-fiber 20 --future-single-use 20 --future-contract on";

// Signed in over the stand-in, with France chosen, as most uses of the tool begin.
class VelmoraCliInFrance : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin.running()) << standin.startFailure();
        ASSERT_EQ(cli("sign-in anna.berger@velmora-demo.com").status, 0);
        ASSERT_EQ(cli("select-country France").status, 0);
    }

    StandinProcess standin;
};

}  // namespace

TEST(VelmoraCli, SignInChooseACountryAndCompareGivesTheWorkedExamples) {
    ASSERT_STANDIN(standin);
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

// Beside its figures, compare says what they count and how, in the country's language; its
// JSON carries the same statements.
TEST(VelmoraCli, CompareSaysWhatItsFiguresCountInTheCountrysLanguage) {
    ASSERT_STANDIN(standin);
    ASSERT_EQ(cli("sign-in anna.berger@velmora-demo.com").status, 0);
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    const std::pair<std::string, std::string> countries[] = {
        {"France", "fr"}, {"Germany", "de"}, {"Spain", "es"}, {"Australia", "en"}};
    for (const auto& [country, language] : countries) {
        SCOPED_TRACE(country);
        ASSERT_EQ(cli("select-country " + country).status, 0);
        const auto table =
            StringTable::load(std::filesystem::path(source ? source : ".") / "resources" /
                              (language + ".lproj") / "Localizable.strings");
        ASSERT_TRUE(table);
        const auto shown = cli("compare " + currentFlags + " " + futureFlags);
        const auto json =
            nlohmann::json::parse(cli("compare --json " + currentFlags + " " + futureFlags).output);
        ASSERT_EQ(json["modelScope"].size(), ModelScope::keys().size());
        for (size_t i = 0; i < ModelScope::keys().size(); ++i) {
            const std::string* statement = table->find(ModelScope::keys()[i]);
            ASSERT_NE(statement, nullptr) << ModelScope::keys()[i];
            EXPECT_NE(shown.output.find(*statement + "\n"), std::string::npos) << shown.output;
            EXPECT_EQ(json["modelScope"][i], *statement);
        }
    }
}

struct RefusalCase {
    const char* rule;
    std::string arguments;
    int status;
    std::string output;  // checked when not empty
    std::string error;   // a part of standard error, checked when not empty
};

class VelmoraCliRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(VelmoraCliRefusalTest, RefusedInputsAndUnknownCommands) {
    const auto run = cli(GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status) << run.errors;
    if (!GetParam().output.empty()) {
        EXPECT_EQ(run.output, GetParam().output);
    }
    if (!GetParam().error.empty()) {
        EXPECT_NE(run.errors.find(GetParam().error), std::string::npos) << run.errors;
    }
}

const RefusalCase refusalCases[] = {
    {"SharesNotAddingUp", "calculate future --digital 50 --fiber 40 --cases 20 --json", 1, "null\n",
     "The shares must add up to 100\u00A0%."},
    {"NoCases", "calculate future --digital 50 --fiber 50 --cases 0", 1, "", ""},
    {"RefusedScenarioInAComparisonCountsZero",
     "compare --json --digital 40 --cases 20 " + futureFlags, 1, "", ""},
    {"NoCommand", "", 2, "", "usage: velmora-cli COMMAND"},
    {"UnknownCommand", "bogus", 2, "", "unknown command bogus"},
    {"SwitchThatIsNeitherOnNorOff", "calculate future --contract maybe", 2, "",
     "--contract takes on or off"},
    {"OptionWithoutItsValue", "calculate future --digital", 2, "", "--digital needs a value"},
    {"OptionGivenTwice", "calculate future --digital 50 --digital 60", 2, "",
     "--digital given twice"},
    {"CalculateWithoutItsScenario", "calculate --digital 50", 2, "",
     "usage: velmora-cli calculate current|future"},
    {"SignInWithoutAnAddress", "sign-in", 2, "", "usage: velmora-cli sign-in ADDRESS"},
    {"UnknownReportsCommand", "reports delete", 2, "", "usage: velmora-cli reports list"},
    {"HelpIsNoError", "calculate --help", 0, "", ""},
    {"HelpWinsOverAnUnknownOption", "compare --bogus --help", 0, "", ""},
    {"ValueAfterAnEqualsSign", "calculate future --digital=50 --fiber=40 --cases=20 --json", 1,
     "null\n", "The shares must add up to 100\u00A0%."},
};
INSTANTIATE_TEST_SUITE_P(VelmoraCli, VelmoraCliRefusalTest, testing::ValuesIn(refusalCases),
                         NamedCase());

// An option a command does not take, or a value for one that takes none, is a command
// line not understood: refused on one line of standard error before anything is
// calculated, stored or sent.
struct OptionCase {
    const char* rule;
    std::string arguments;
    std::string error;  // a part of the one line on standard error
};

class VelmoraCliOptionTest : public testing::TestWithParam<OptionCase> {};

// Every path under the home with its size and time of change, but the file that
// receives the command's errors.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> homeListing() {
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> listing;
    std::error_code failed;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(TestSupport::home(), failed)) {
        if (entry.path().filename() == "cli-errors.txt") continue;
        listing[entry.path().string()] = {
            entry.is_regular_file(failed) ? entry.file_size(failed) : 0,
            entry.last_write_time(failed)};
    }
    return listing;
}

TEST_P(VelmoraCliOptionTest, RefusedBeforeAnythingRuns) {
    const auto before = homeListing();
    const auto run = cli(GetParam().arguments);
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find(GetParam().error), std::string::npos) << run.errors;
    // Neither the store nor the settings were opened to be written: the home is as it was.
    EXPECT_EQ(homeListing(), before);
}

const OptionCase compareOptionCases[] = {
    {"MisspeltOptionNamesTheClosest",
     "compare --digital 40 --fiber 30 --competitor-reusable 10 --single-use 10 "
     "--competitor-single-use 10 --cases 20 --contarct on " +
         futureFlags,
     "velmora-cli compare: unknown option --contarct (did you mean --contract?); its options: "
     "--digital, --fiber,"},
    {"UnknownOptionWithNothingClose", "compare --bogus x " + currentFlags + " " + futureFlags,
     "velmora-cli compare: unknown option --bogus; its options: --digital,"},
    {"OptionOfAnotherCommand", "compare --set 15=400 " + currentFlags + " " + futureFlags,
     "unknown option --set;"},
    {"ValueGivenToASwitch", "compare --json x " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --json takes no value, given x; its options:"},
    {"ValueGivenToASwitchAfterAnEqualsSign",
     "compare --csv=yes " + currentFlags + " " + futureFlags, "--csv takes no value, given yes"},
    {"StrayWord", "compare contract on " + currentFlags + " " + futureFlags,
     "velmora-cli compare: unexpected argument contract"},
    {"JsonAndCsvTogether", "compare --json --csv " + currentFlags + " " + futureFlags,
     "--json and --csv exclude each other"},
    {"SingleValuedOptionRepeated", "compare " + currentFlags + " --cases 30 " + futureFlags,
     "velmora-cli compare: --cases given twice"},
    {"NextOptionWhereAValueBelongs", "compare --cases --json " + futureFlags,
     "--cases needs a value"},
    {"CsvLocaleWithoutCsv", "compare --csv-locale " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --csv-locale goes with --csv"},
    {"WorkbookWithoutAFileName", "compare --xlsx= " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --xlsx takes a file name"},
    {"EnvironmentalInputWithoutTheView",
     "compare --grid-factor 0.3 " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --grid-factor goes with --environment"},
    {"PresetThatIsNoStudy",
     "compare --environment --preset davis " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --preset takes davis-2018 or thone-2024"},
    {"NegativeGridFactor",
     "compare --environment --grid-factor=-0.1 " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --grid-factor takes kg CO2e per kWh, 0 or more, such as 0.3, given "
     "-0.1"},
    {"ReprocessingEnergyPastEveryNumber",
     "compare --environment --reprocessing-kwh 1e999 " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --reprocessing-kwh takes kWh per cycle"},
    {"ReprocessingEnergyThatIsNoNumber",
     "compare --environment --reprocessing-kwh nan " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --reprocessing-kwh takes kWh per cycle"},
    {"NoUsesPerLife", "compare --environment --uses-per-life 0 " + currentFlags + " " + futureFlags,
     "velmora-cli compare: --uses-per-life takes uses above 0, such as 180, given 0"},
};
INSTANTIATE_TEST_SUITE_P(Compare, VelmoraCliOptionTest, testing::ValuesIn(compareOptionCases),
                         NamedCase());

const OptionCase calculateOptionCases[] = {
    {"MisspeltOptionNamesTheClosest", "calculate current --digtal 40",
     "unknown option --digtal (did you mean --digital?)"},
    {"CaseOfAnOptionDiffers", "calculate current --Cases 20",
     "unknown option --Cases (did you mean --cases?)"},
    {"UnknownOptionWithNothingClose", "calculate current --bogus",
     "velmora-cli calculate: unknown option --bogus; its options: --digital, --fiber, "
     "--competitor-reusable, --single-use, --competitor-single-use, --cases, --contract, "
     "--json, --help"},
    {"FutureOptionOfCompare", "calculate future --future-digital 60",
     "unknown option --future-digital"},
    {"CompetitorShareForTheFuture",
     "calculate future --digital 50 --fiber 30 --single-use 20 --cases 20 "
     "--competitor-reusable 10",
     "velmora-cli calculate future: unknown option --competitor-reusable"},
    {"CsvIsForCompare", "calculate current --csv", "unknown option --csv"},
    {"ValueGivenToASwitch", "calculate current --json yes", "--json takes no value, given yes"},
    {"SecondScenario", "calculate current future", "unexpected argument future"},
};
INSTANTIATE_TEST_SUITE_P(Calculate, VelmoraCliOptionTest, testing::ValuesIn(calculateOptionCases),
                         NamedCase());

const OptionCase sensitivityOptionCases[] = {
    {"MisspeltOptionNamesTheClosest", "sensitivity --future-contarct on",
     "unknown option --future-contarct (did you mean --future-contract?)"},
    {"CsvIsForCompare", "sensitivity --csv " + currentFlags + " " + futureFlags,
     "velmora-cli sensitivity: unknown option --csv; its options:"},
    {"ValueGivenToASwitch", "sensitivity --json 1", "--json takes no value, given 1"},
};
INSTANTIATE_TEST_SUITE_P(Sensitivity, VelmoraCliOptionTest,
                         testing::ValuesIn(sensitivityOptionCases), NamedCase());

const OptionCase editPricesOptionCases[] = {
    {"MisspeltOptionNamesTheClosest", "edit-prices current --sett 15=400",
     "velmora-cli edit-prices: unknown option --sett (did you mean --set?)"},
    {"MisspeltSwitchAfterAnEdit", "edit-prices current --set 15=400 --jsn",
     "unknown option --jsn (did you mean --json?)"},
    {"OptionOfAnotherCommand", "edit-prices current --cases 20",
     "unknown option --cases; its options: --set, --json, --clear, --help"},
    {"ValueGivenToASwitch", "edit-prices current --clear now", "--clear takes no value, given now"},
};
INSTANTIATE_TEST_SUITE_P(EditPrices, VelmoraCliOptionTest, testing::ValuesIn(editPricesOptionCases),
                         NamedCase());

const OptionCase signInOptionCases[] = {
    {"UnknownOption", "sign-in anna.berger@velmora-demo.com --remember",
     "velmora-cli sign-in: unknown option --remember; its options: --help"},
    {"TwoAddresses", "sign-in anna.berger@velmora-demo.com sam.jones@velmora-demo.com",
     "unexpected argument sam.jones@velmora-demo.com"},
};
INSTANTIATE_TEST_SUITE_P(SignIn, VelmoraCliOptionTest, testing::ValuesIn(signInOptionCases),
                         NamedCase());

const OptionCase countriesOptionCases[] = {
    {"UnknownOption", "countries --json", "velmora-cli countries: unknown option --json"},
    {"AWord", "countries France", "unexpected argument France"},
};
INSTANTIATE_TEST_SUITE_P(Countries, VelmoraCliOptionTest, testing::ValuesIn(countriesOptionCases),
                         NamedCase());

const OptionCase selectCountryOptionCases[] = {
    {"UnknownOption", "select-country France --download",
     "velmora-cli select-country: unknown option --download"},
    {"NameInTwoWords", "select-country United Kingdom", "unexpected argument Kingdom"},
};
INSTANTIATE_TEST_SUITE_P(SelectCountry, VelmoraCliOptionTest,
                         testing::ValuesIn(selectCountryOptionCases), NamedCase());

const OptionCase downloadOptionCases[] = {
    {"UnknownOption", "download --force", "velmora-cli download: unknown option --force"},
    {"MisspeltHelp", "download --hepl", "unknown option --hepl (did you mean --help?)"},
    {"AWord", "download France", "unexpected argument France"},
};
INSTANTIATE_TEST_SUITE_P(Download, VelmoraCliOptionTest, testing::ValuesIn(downloadOptionCases),
                         NamedCase());

const OptionCase signOutOptionCases[] = {
    {"UnknownOption", "sign-out --all", "velmora-cli sign-out: unknown option --all"},
    {"AWord", "sign-out now", "velmora-cli sign-out: unexpected argument now"},
};
INSTANTIATE_TEST_SUITE_P(SignOut, VelmoraCliOptionTest, testing::ValuesIn(signOutOptionCases),
                         NamedCase());

const OptionCase reportsOptionCases[] = {
    {"ListWithAnOption", "reports list --serch review",
     "velmora-cli reports: unknown option --serch; its options: --help"},
    {"ListWithTwoSearches", "reports list ward review", "unexpected argument review"},
    {"SyncWithAnOption", "reports sync --json", "unknown option --json"},
};
INSTANTIATE_TEST_SUITE_P(Reports, VelmoraCliOptionTest, testing::ValuesIn(reportsOptionCases),
                         NamedCase());

TEST(VelmoraCli, ARefusedComparisonShowsZeroForTheRefusedScenario) {
    const auto refused =
        nlohmann::json::parse(cli("compare --json --digital 40 --cases 20 " + futureFlags).output);
    EXPECT_TRUE(refused["current"].is_null());
    EXPECT_EQ(refused["currentCPP"], 0);
}

// compare --life-cycle: the view beside the maker's figures, which stay as they are. Worked by
// hand for the worked examples' catalogue, 240 procedures a year, 3 years of service life:
// today capital (30,000 + 20,000 + 25,000) / 3 / 240 = 104.17, fee 12,000 / 240 = 50, equipment
// 2,400 / 240 = 10, per use 38 cleaning + 20 + 24 exchanges + 0.8 + 0.9 transactional + 170
// single use = 253.7; the proposal capital (30,000 + 20,000) / 3 / 240 = 69.44 (the competitor's
// scope is not used), fee 25, equipment 5, per use 31 + 25 + 13.33 + 0.9 + 0.4 + 170 = 240.63.
TEST_F(VelmoraCliInFrance, CompareAddsTheLifeCycleViewBesideTheMakersFigures) {
    const std::string lifeCycle =
        " --life-cycle --contract-fee 12000 --future-contract-fee 6000 --equipment-cost 2400 "
        "--future-equipment-cost 1200";
    const auto run = cli("compare --json " + currentFlags + " " + futureFlags + lifeCycle);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto out = nlohmann::json::parse(run.output);
    EXPECT_EQ(out["currentCPP"], 566);
    EXPECT_EQ(out["futureCPP"], 365);
    const struct {
        const char* scenario;
        double capital, contract, equipment, perUse, costPerProcedure, yearlyCost, threeYearCost;
    } expected[] = {
        {"current", 104.1666667, 50, 10, 253.7, 417.8666667, 100288, 300864},
        {"future", 69.4444444, 25, 5, 240.6333333, 340.0777778, 81619, 244857},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.scenario);
        const auto& view = out["lifeCycle"][row.scenario];
        EXPECT_NEAR(view["capital"].get<double>(), row.capital, 1e-6);
        EXPECT_NEAR(view["contract"].get<double>(), row.contract, 1e-9);
        EXPECT_NEAR(view["reprocessingEquipment"].get<double>(), row.equipment, 1e-9);
        EXPECT_NEAR(view["perUse"].get<double>(), row.perUse, 1e-6);
        EXPECT_NEAR(view["costPerProcedure"].get<double>(), row.costPerProcedure, 1e-6);
        EXPECT_EQ(view["yearlyCost"].get<double>(), row.yearlyCost);
        EXPECT_EQ(view["threeYearCost"].get<double>(), row.threeYearCost);
    }

    // The text names each scenario's cost per procedure to the cent, and which way both views
    // point.
    const auto shown = cli("compare " + currentFlags + " " + futureFlags + lifeCycle);
    ASSERT_EQ(shown.status, 0) << shown.errors;
    const NumberWriter writer("fr");
    for (const double cost : {417.8666667, 340.0777778})
        EXPECT_NE(shown.output.find(writer.amount("€", cost, 2)), std::string::npos)
            << shown.output;
    EXPECT_NE(shown.output.find(writer.amount("€", 201) + " "), std::string::npos) << shown.output;

    // The workbook carries the view as a sheet of its own, with the same figures.
    const auto book = TestSupport::home() / "life-cycle.xlsx";
    ASSERT_EQ(
        cli("compare --xlsx " + book.string() + " " + currentFlags + " " + futureFlags + lifeCycle)
            .status,
        0);
    const auto sheet = XlsxCells::read(book, 3);
    ASSERT_TRUE(sheet);
    using Row = ComparisonWorkbook::LifeCycleRow;
    EXPECT_NEAR(*sheet->number(ComparisonWorkbook::lifeCycleCell(Row::costPerProcedure,
                                                                 CalculationTab::current)),
                417.8666667, 1e-6);
    EXPECT_EQ(sheet->number(
                  ComparisonWorkbook::lifeCycleCell(Row::threeYearCost, CalculationTab::future)),
              244857);

    // A value out of range is that scenario's reason; the other scenario keeps its figures.
    const auto refused = cli("compare --json " + currentFlags + " " + futureFlags + lifeCycle +
                             " --future-life-years 31");
    ASSERT_EQ(refused.status, 0) << refused.errors;
    const auto views = nlohmann::json::parse(refused.output)["lifeCycle"];
    EXPECT_EQ(views["future"]["refused"], "serviceLifeOutOfRange");
    EXPECT_FALSE(views["future"]["reason"].get<std::string>().empty());
    EXPECT_NEAR(views["current"]["costPerProcedure"].get<double>(), 417.8666667, 1e-6);

    // No fee given: the contract counts nothing, and every format says it was not entered.
    const std::string noFee = " --life-cycle --equipment-cost 2400";
    const auto unpriced = cli("compare --json " + currentFlags + " " + futureFlags + noFee);
    ASSERT_EQ(unpriced.status, 0) << unpriced.errors;
    const auto withoutFee = nlohmann::json::parse(unpriced.output)["lifeCycle"]["current"];
    EXPECT_EQ(withoutFee["contract"], 0);
    EXPECT_EQ(withoutFee["contractFeeNotEntered"], true);
    EXPECT_EQ(out["lifeCycle"]["current"]["contractFeeNotEntered"], false);
    const auto said = cli("compare " + currentFlags + " " + futureFlags + noFee).output;
    const std::string notEntered =
        *StringTable::forLanguage("fr")->find("Calculator.LifeCycle.ContractFee.NotEntered");
    EXPECT_NE(said.find(notEntered), std::string::npos) << said;
    const auto unpricedBook = TestSupport::home() / "no-fee.xlsx";
    ASSERT_EQ(cli("compare --xlsx " + unpricedBook.string() + " " + currentFlags + " " +
                  futureFlags + noFee)
                  .status,
              0);
    const auto inputs = XlsxCells::read(unpricedBook, 0);
    ASSERT_TRUE(inputs);
    bool noted = false;
    for (const auto& [reference, cell] : inputs->cells)
        noted = noted || cell.value.value_or("") == notEntered;
    EXPECT_TRUE(noted) << "the Inputs sheet does not say the fee was not entered";
    // A negative fee is refused with its reason; the other scenario keeps its figures.
    const auto negativeRun = cli(
        "compare --json " + currentFlags + " " + futureFlags +
        " --life-cycle --contract-fee 12000 --equipment-cost 2400 --future-contract-fee=-12000");
    ASSERT_EQ(negativeRun.status, 0) << negativeRun.errors;
    const auto negative = nlohmann::json::parse(negativeRun.output)["lifeCycle"];
    EXPECT_EQ(negative["future"]["refused"], "negativeYearlyCost");
    EXPECT_NEAR(negative["current"]["costPerProcedure"].get<double>(), 417.8666667, 1e-6);

    // Its options go with --life-cycle, and take numbers.
    EXPECT_EQ(cli("compare " + currentFlags + " " + futureFlags + " --life-years 3").status, 2);
    EXPECT_EQ(cli("compare " + currentFlags + " " + futureFlags + " --life-cycle --life-years 2.5")
                  .status,
              2);
    EXPECT_EQ(cli("compare " + currentFlags + " " + futureFlags + " --life-cycle --discount-rate x")
                  .status,
              2);
}

// compare --environment: a mix of 100 % reusable scopes today against 100 % single-use ones
// proposed, 20 cases a month (240 procedures a year), gives each study's own totals with its
// preset's inputs; an input changed from the preset changes the figure and is named.
struct EnvironmentCase {
    const char* rule;
    std::string options;
    double currentCo2e, futureCo2e;    // kg CO2e per procedure
    double currentWaste, futureWaste;  // kg per procedure
    std::vector<std::string> changed;  // the inputs named as changed
};

class VelmoraCliEnvironmentTest : public VelmoraCliInFrance,
                                  public testing::WithParamInterface<EnvironmentCase> {};

const std::string allReusable =
    "--digital 100 --fiber 0 --competitor-reusable 0 --single-use 0 --competitor-single-use 0 "
    "--cases 20 --contract on --future-digital 0 --future-fiber 0 --future-single-use 100 "
    "--future-contract on";

TEST_P(VelmoraCliEnvironmentTest, CompareCarriesTheEnvironmentalView) {
    const EnvironmentCase& row = GetParam();
    const auto run = cli("compare --json " + allReusable + " " + row.options);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto out = nlohmann::json::parse(run.output);
    const auto& view = out["environment"];
    const auto near = [](const nlohmann::json& figure, double expected) {
        EXPECT_NEAR(figure.get<double>(), expected, 1e-3) << figure;
    };
    near(view["current"]["co2ePerProcedure"], row.currentCo2e);
    near(view["future"]["co2ePerProcedure"], row.futureCo2e);
    near(view["current"]["wastePerProcedure"], row.currentWaste);
    near(view["future"]["wastePerProcedure"], row.futureWaste);
    near(view["current"]["co2ePerYear"], 240 * row.currentCo2e);
    near(view["future"]["wasteOverThreeYears"], 720 * row.futureWaste);
    near(view["difference"]["co2ePerProcedure"], row.futureCo2e - row.currentCo2e);
    near(view["difference"]["co2eOverThreeYears"], 720 * (row.futureCo2e - row.currentCo2e));
    std::vector<std::string> changed;
    for (const auto& input : view["changed"])
        changed.push_back(input["scope"].get<std::string>() + "." +
                          input["input"].get<std::string>());
    EXPECT_EQ(changed, row.changed);
    const auto table = StringTable::forLanguage("fr");
    ASSERT_TRUE(table);
    EXPECT_EQ(view["boundary"], *table->find("Calculator.Environment.Boundary"));

    // The maker's figures stay as they are.
    const auto without = nlohmann::json::parse(cli("compare --json " + allReusable).output);
    EXPECT_FALSE(without.contains("environment"));
    EXPECT_EQ(out["currentCPP"], without["currentCPP"]);
    EXPECT_EQ(out["futureCPP"], without["futureCPP"]);

    // The text gives the same figures in the language's form, and what the view leaves out.
    const auto shown = cli("compare " + allReusable + " " + row.options);
    ASSERT_EQ(shown.status, 0) << shown.errors;
    const NumberWriter writer("fr");
    for (const double co2e : {row.currentCo2e, row.futureCo2e}) {
        const std::string line = *table->find("Calculator.Environment.Co2ePerProcedure") + ": " +
                                 NumberWriter::withUnit(writer.decimal(co2e, 3), "kg CO2e");
        EXPECT_NE(shown.output.find(line + "\n"), std::string::npos) << shown.output;
    }
    EXPECT_NE(shown.output.find(*table->find("Calculator.Environment.Boundary")),
              std::string::npos);
    EXPECT_EQ(
        shown.output.find(*table->find("Calculator.Environment.Unchanged")) == std::string::npos,
        !row.changed.empty());
}

const EnvironmentCase environmentCases[] = {
    {"DavisPresetGivesTheStudysTotals", "--environment", 4.47, 4.43, 1.0 / 180, 0.3, {}},
    {"ThonePresetGivesTheStudysTotals",
     "--environment --preset thone-2024",
     1.24,
     4.93,
     1.0 / 133,
     0.3,
     {}},
    {"ReprocessingEnergyTimesTheGridFactorAddsToEachReusableUse",
     "--environment --grid-factor 0.5 --reprocessing-kwh 2",
     5.47,
     4.43,
     1.0 / 180,
     0.3,
     {"site.gridFactor", "digital.reprocessingKwh", "fibre.reprocessingKwh",
      "competitorReusable.reprocessingKwh"}},
    {"FewerUsesPerLifeSpreadTheScopeOverFewerProcedures",
     "--environment --uses-per-life 90",
     4.47 + 11.49 / 90 - 11.49 / 180,
     4.43,
     1.0 / 90,
     0.3,
     {"digital.usesPerLife", "fibre.usesPerLife", "competitorReusable.usesPerLife"}},
    {"EnoughGridCarbonTurnsTheReusableScopeWorse",
     "--environment --preset thone-2024 --grid-factor 1 --reprocessing-kwh 4",
     5.24,
     4.93,
     1.0 / 133,
     0.3,
     {"site.gridFactor", "digital.reprocessingKwh", "fibre.reprocessingKwh",
      "competitorReusable.reprocessingKwh"}},
};
INSTANTIATE_TEST_SUITE_P(VelmoraCli, VelmoraCliEnvironmentTest, testing::ValuesIn(environmentCases),
                         NamedCase());

TEST_F(VelmoraCliInFrance, OfflineDownloadSaysSoAndFails) {
    setenv("VELMORA_PROBE_URL", "http://127.0.0.1:1/", 1);  // nothing listens there
    const auto offline = cli("download");
    EXPECT_EQ(offline.status, 1);
    EXPECT_EQ(offline.output, "");  // not the date of an earlier download
    EXPECT_NE(offline.errors.find("You are offline, please check your connection."),
              std::string::npos)
        << offline.errors;
}

TEST_F(VelmoraCliInFrance, AfterSignOutNothingActsForTheLastUser) {
    {
        RunLoop loop;
        ReportForm::shared().write([](SyncPDF& form) {
            form.user_email = "anna.berger@velmora-demo.com";
            form.date_time = DateText::now(DateText::day);
        });
        ASSERT_TRUE(SaveReportViewModel(ReportForm::shared(), AppDependencies::standardStore(),
                                        UserDefaults::standard(), AppDependencies::standard().texts)
                        .save(
                            "Ward 4", "Q3",
                            [] { return std::optional<std::string>("%PDF-1.4\n%%EOF\n"); },
                            [](const std::string&) {}));
        AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    }
    ASSERT_EQ(cli("sign-out").status, 0);
    for (const char* command : {"reports sync", "countries", "download", "select-country France"}) {
        SCOPED_TRACE(command);
        const auto refused = cli(command);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.errors.find("nobody is signed in"), std::string::npos) << refused.errors;
    }
    EXPECT_EQ(TestSupport::readFile(standin.uploads()), "");
    EXPECT_EQ(cli("reports list").status, 0);  // the files stay the device's
}

TEST(VelmoraCli, AStoredEditedFormIsNamedOnStandardError) {
    ASSERT_STANDIN(standin);
    ASSERT_EQ(cli("sign-in anna.berger@velmora-demo.com").status, 0);
    ASSERT_EQ(cli("select-country Germany").status, 0);
    const std::string catalogueOnly =
        cli("compare --json " + currentFlags + " " + futureFlags).errors;
    EXPECT_EQ(catalogueOnly.find("edited prices"), std::string::npos) << catalogueOnly;

    EditPriceDataSource form = EditPriceViewModel::makeForm(TextLookup());
    for (auto& section : form.sections) {
        for (auto& row : section.rows)
            row.value = "20";
    }
    UserEditedPriceInput(UserDefaults::standard()).setFutureEditedPrice(form);
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    const auto compared = cli("compare --json " + currentFlags + " " + futureFlags);
    EXPECT_EQ(compared.status, 0) << compared.errors;
    EXPECT_NE(compared.errors.find("the future scenario uses the edited prices stored under "
                                   "futureEditedPrice"),
              std::string::npos)
        << compared.errors;
    EXPECT_EQ(compared.errors.find("the current scenario"), std::string::npos) << compared.errors;
    // The figures alone on standard output.
    EXPECT_FALSE(nlohmann::json::parse(compared.output, nullptr, false).is_discarded());
}

TEST(VelmoraCli, OfflineCountryChoiceSaysSo) {
    ASSERT_STANDIN(standin, {"--fault", "probe=empty"});
    ASSERT_EQ(cli("sign-in anna.berger@velmora-demo.com").status, 0);
    EXPECT_EQ(cli("select-country France").status, 1);
}

TEST_F(VelmoraCliInFrance, ReportsAreListedSearchedAndUploadedOnce) {
    // Two reports saved as the save dialog saves them, in this process, into the same
    // home folder the tool uses.
    {
        RunLoop loop;
        ReportForm::shared().write([](SyncPDF& form) {
            form.user_email = "anna.berger@velmora-demo.com";
            form.average_cpp = 566.2;
            form.date_time = DateText::now(DateText::day);  // as the calculator fills it
        });
        // The settings as the tool's sign-in left them, read now as an app starting would.
        UserDefaults settings(UserDefaults::standard().file());
        SaveReportViewModel save(ReportForm::shared(), AppDependencies::standardStore(), settings,
                                 AppDependencies::standard().texts);
        const auto pdf = [] { return std::optional<std::string>("%PDF-1.4\n%%EOF\n"); };
        const auto at = std::chrono::system_clock::now();
        ASSERT_TRUE(save.save(
            "Ward 4", "Quarterly review", pdf, [](const std::string&) {}, at));
        ASSERT_TRUE(save.save(
            "St. Mary", "Budget", pdf, [](const std::string&) {}, at + std::chrono::seconds(1)));
        AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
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

TEST_F(VelmoraCliInFrance, EditedPricesAreStoredAndReadByTheCalculation) {
    const auto compare = [] {
        return nlohmann::json::parse(
            cli("compare --json " + currentFlags + " " + futureFlags).output);
    };

    // The form as the screen fills it from the catalogue: the competitor's single-use
    // price is shown on the current tab, the maker's is stored but not shown.
    const auto shown = cli("edit-prices current").output;
    // The line of one row: index, heading, value, shown or hidden.
    const auto row = [&shown](const std::string& index) {
        const auto start = shown.find("\n" + index + "\t");
        if (start == std::string::npos) return std::string();
        return shown.substr(start + 1, shown.find('\n', start + 1) - start - 1);
    };
    EXPECT_TRUE(row("15").ends_with("\t800\tshown")) << shown;
    EXPECT_TRUE(row("8").ends_with("\t900\thidden")) << shown;

    const auto edited = cli("edit-prices current --set 15=400 --set 12=35 --json");
    ASSERT_EQ(edited.status, 0) << edited.errors;
    const auto form = nlohmann::json::parse(edited.output);
    EXPECT_EQ(form["sections"][4]["rows"][0]["value"], "400");
    EXPECT_EQ(form["sections"].size(), 6u);
    // Single use: 24 x 900 + 24 x 400 = 31200 instead of 40800.
    auto figures = compare();
    EXPECT_DOUBLE_EQ(figures["current"]["avgSingleUse"].get<double>(), 130);
    EXPECT_DOUBLE_EQ(figures["current"]["avgCPP"].get<double>(), (135888.0 - 9600) / 240);
    EXPECT_EQ(figures["futureCPP"], 365);

    // An edit holding the currency text is refused and nothing is stored.
    EXPECT_EQ(cli("edit-prices future --set 8=€425").status, 2);
    EXPECT_EQ(compare()["futureCPP"], 365);
    // The stored future capital leaves the competitor out: (25000 + 20400 + 7440 +
    // 9200 + 312) / 240.
    ASSERT_EQ(cli("edit-prices future --set 8=425").status, 0);
    figures = compare();
    EXPECT_DOUBLE_EQ(figures["future"]["avgCPP"].get<double>(), 62352.0 / 240);
    EXPECT_DOUBLE_EQ(figures["current"]["avgSingleUse"].get<double>(), 130);

    ASSERT_EQ(cli("edit-prices current --clear").status, 0);
    figures = compare();
    EXPECT_EQ(figures["currentCPP"], 566);
    EXPECT_EQ(figures["futureCPP"], 259);
}

// A price typed at the command line reads as in the price form, in the language in use: the
// number meant is stored in the plain form, anything else is refused with its reason (exit
// 2) and nothing is stored.
TEST_F(VelmoraCliInFrance, EditPricesReadsATypedPriceAsTheLanguageWritesIt) {
    const auto stored = [] {
        const auto shown = cli("edit-prices future --json");
        return nlohmann::json::parse(shown.output)["sections"][2]["rows"][0]["value"]
            .get<std::string>();
    };
    const std::string catalogue = stored();
    for (size_t at = 0; at < TypedNumbers::languages.size(); ++at) {
        UserDefaults::standard().setStringArray("AppleLanguages", {TypedNumbers::languages[at]});
        ASSERT_TRUE(UserDefaults::standard().synchronize());
        for (const auto& row : TypedNumbers::rows) {
            SCOPED_TRACE(std::string(TypedNumbers::languages[at]) + ": " + row.rule);
            ASSERT_EQ(cli("edit-prices future --clear").status, 0);
            const auto edited = cli("edit-prices future --set '8=" + row.typed + "'");
            if (const auto* value = std::get_if<double>(&row.readings[at])) {
                EXPECT_EQ(edited.status, 0) << edited.errors;
                EXPECT_EQ(stored(), NumberReader::plain(*value));
            } else {
                EXPECT_EQ(edited.status, 2);
                EXPECT_NE(edited.errors.find("--set 8="), std::string::npos) << edited.errors;
                EXPECT_EQ(stored(), catalogue);
            }
        }
    }
}

// The language in use (French after choosing France, then as set) decides the CSV's
// separator and decimal mark under --csv-locale, and the workbook's labels.
TEST_F(VelmoraCliInFrance, CompareWritesAWorkbookAndACsvInTheLanguagesStyle) {
    const std::string flags = currentFlags + " " + futureFlags;
    const struct {
        const char* language;
        const char* header;
        const char* capital;
        const char* modelSheet;
    } languages[] = {
        {"fr", "section;scenario;name;value;source\r\n", "result;current;avgCapital;312,5;\r\n",
         "Modèle"},
        {"en", "section,scenario,name,value,source\r\n", "result,current,avgCapital,312.5,\r\n",
         "Model"},
        {"de", "section;scenario;name;value;source\r\n", "result;current;avgCapital;312,5;\r\n",
         "Modell"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        if (std::string(language.language) != "fr") {
            UserDefaults::standard().setStringArray("AppleLanguages", {language.language});
            ASSERT_TRUE(UserDefaults::standard().synchronize());
        }
        const auto book = TestSupport::home() / (std::string(language.language) + ".xlsx");
        const auto run = cli("compare --csv --csv-locale --xlsx " + book.string() + " " + flags);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output.rfind(language.header, 0), 0u) << run.output;
        EXPECT_NE(run.output.find(language.capital), std::string::npos) << run.output;
        const auto model = XlsxCells::read(book, 1);
        ASSERT_TRUE(model) << "no workbook at " << book;
        EXPECT_EQ(model->sheetName, language.modelSheet);
        EXPECT_EQ(model->number("B18"), 566);  // costs per procedure
        EXPECT_EQ(model->number("C18"), 365);
        EXPECT_EQ(model->number("B21"), 407520 - 262800);  // the three-year saving
        ASSERT_NE(model->at("B18"), nullptr);
        EXPECT_TRUE(model->at("B18")->formula);
        const auto inputs = XlsxCells::read(book, 0);
        ASSERT_TRUE(inputs);
        EXPECT_FALSE(inputs->at("B2")->value.value_or("").empty()) << "no catalogue date";
    }
    // Without the option the CSV stays as it was, whatever the language.
    EXPECT_NE(cli("compare --csv " + flags).output.find("result,current,avgCapital,312.5,\r\n"),
              std::string::npos);

    const auto nowhere = cli("compare --xlsx " +
                             (TestSupport::home() / "missing" / "x.xlsx").string() + " " + flags);
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.errors.find("could not be written"), std::string::npos) << nowhere.errors;
}

// One judgement of a scenario: the whole-number rule for shares decides what is refused,
// a refused scenario (or a cost that is no finite number) gives no saving in any format but
// the same reason, every format exits 1, and no workbook is written for it; the workbook of
// an accepted one stores the figures the text prints.
TEST_F(VelmoraCliInFrance, CompareJudgesEachScenarioOnceForEveryFormat) {
    UserDefaults::standard().setStringArray("AppleLanguages", {"en"});
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    const struct {
        const char* rule;
        std::string flags;
        const char* refusedScenario;  // nullptr: accepted
        const char* reason;
        const char* line;         // what the text says in place of, or as, the saving
        std::string before = "";  // an edit-prices run first, undone after the row
    } cases[] = {
        {"DecimalShareCountsZeroInTheCheckAndAsItIsInTheCost",
         currentFlags + " --future-digital 60 --future-fiber 40 --future-single-use 50.5 "
                        "--future-contract on",
         nullptr, "", "Extra cost per procedure: €79"},
        {"DecimalSharesNotAddingUpAsWholeNumbers",
         currentFlags + " --future-digital 60.5 --future-fiber 20 --future-single-use 19.5 "
                        "--future-contract on",
         "future", "shares", "No saving: Future Usage: The shares must add up to 100\u00A0%."},
        {"CurrentSharesAddingUpTo110",
         "--digital 50 --fiber 30 --competitor-reusable 10 --single-use 10 "
         "--competitor-single-use 10 --cases 20 --contract on " +
             futureFlags,
         "current", "shares", "No saving: Current Usage: The shares must add up to 100\u00A0%."},
        {"NoCases",
         "--digital 40 --fiber 30 --competitor-reusable 10 --single-use 10 "
         "--competitor-single-use 10 --cases 0 --contract on " +
             futureFlags,
         "current", "cases", "No saving: Current Usage: Enter more than 0 cases per month."},
        // A negative share is no mix, though the shares add up to 100.
        {"NegativeShareIsRefused",
         "--digital -10 --fiber 0 --competitor-reusable 0 --single-use 110 "
         "--competitor-single-use 0 --cases 20 --contract on " +
             futureFlags,
         "current", "shareRange",
         "No saving: Current Usage: Each share must be from 0 to 100\u00A0%."},
        // 10 % × 240 × 1e307 a year is past a double: the cost is no number.
        {"StoredPriceTooLargeToReckonWith", currentFlags + " " + futureFlags, "current",
         "notFinite", "No saving: Current Usage: The cost per procedure cannot be calculated",
         "edit-prices current --set 15=1e307"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        if (!row.before.empty()) {
            ASSERT_EQ(cli(row.before).status, 0);
        }
        const auto book = TestSupport::home() / (std::string(row.rule) + ".xlsx");
        const auto text = cli("compare --xlsx " + book.string() + " " + row.flags);
        EXPECT_NE(text.output.find(row.line), std::string::npos) << text.output;
        const auto jsonRun = cli("compare --json " + row.flags);
        const auto json = nlohmann::json::parse(jsonRun.output);
        const auto csv = cli("compare --csv " + row.flags).output;
        const auto sensitivity = cli("sensitivity " + row.flags);
        if (!row.before.empty()) {
            ASSERT_EQ(cli("edit-prices current --clear").status, 0);
        }
        if (row.refusedScenario) {
            EXPECT_EQ(text.status, 1);
            EXPECT_EQ(jsonRun.status, 1);
            // Every command gives the reason the text's saving line gives.
            EXPECT_NE(text.errors.find(std::string(row.line).substr(11)), std::string::npos)
                << text.errors;
            EXPECT_EQ(sensitivity.status, 1);
            EXPECT_NE(sensitivity.errors.find(std::string(row.line).substr(11)), std::string::npos)
                << sensitivity.errors;
            EXPECT_FALSE(std::filesystem::exists(book)) << "a workbook for a refused scenario";
            EXPECT_EQ(text.output.find("3-year saving"), std::string::npos) << text.output;
            EXPECT_TRUE(json["savings"]["threeYear"].is_null());
            EXPECT_TRUE(json["savings"]["percent"].is_null());
            EXPECT_TRUE(json["breakEvenSingleUsePrice"].is_null());
            EXPECT_EQ(json["refused"]["scenario"], row.refusedScenario);
            EXPECT_EQ(json["refused"]["reason"], row.reason);
            EXPECT_NE(csv.find(std::string("refused,") + row.refusedScenario + "," + row.reason),
                      std::string::npos)
                << csv;
            EXPECT_EQ(csv.find("saving,"), std::string::npos) << csv;
            continue;
        }
        EXPECT_EQ(text.status, 0) << text.errors;
        EXPECT_TRUE(json["refused"].is_null());
        const auto model = XlsxCells::read(book, 1);
        ASSERT_TRUE(model) << "no workbook at " << book;
        ASSERT_TRUE(model->at("B2") && model->at("C2"));
        EXPECT_EQ(model->at("B2")->value.value_or(""), "");  // the check cells accept both
        EXPECT_EQ(model->at("C2")->value.value_or(""), "");
        EXPECT_EQ(model->number("C18"), json["futureCPP"].get<double>());
        EXPECT_EQ(model->number("B20"), json["savings"]["perProcedure"].get<double>());
        EXPECT_EQ(model->number("B21"), json["savings"]["threeYear"].get<double>());
    }
}

// A catalogue price whose titles match no entry counts 0 as before, and each format of
// compare names it: the text in the screen's words, JSON and CSV by a flag, the workbook
// beside the price on its Inputs sheet.
TEST_F(VelmoraCliInFrance, CompareNamesAPriceThatMatchedNothingInEveryFormat) {
    UserDefaults::standard().setStringArray("AppleLanguages", {"en"});
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    CatalogueFixture::clear();
    CatalogueFixture::write(CatalogueFixture::workedExampleWithAnUnmatchedPrice());
    const std::string flags = currentFlags + " " + futureFlags;
    const std::string& title = CatalogueFixture::unmatchedTitle;
    const auto book = TestSupport::home() / "unmatched.xlsx";

    const auto text = cli("compare --xlsx " + book.string() + " " + flags);
    ASSERT_EQ(text.status, 0) << text.errors;
    const auto json = nlohmann::json::parse(cli("compare --json " + flags).output);
    std::string jsonPrices;
    for (const auto& price : json["prices"]["current"])
        jsonPrices += price["title"].get<std::string>() +
                      (price["matched"].get<bool>() ? " matched\n" : " unmatched\n");
    const auto inputs = XlsxCells::read(book, 0);
    ASSERT_TRUE(inputs) << "no workbook at " << book;
    // The Inputs sheet row by row, its cells' values joined.
    std::map<int, std::string> rows;
    for (const auto& [reference, cell] : inputs->cells) {
        const auto digits = reference.find_first_of("0123456789");
        rows[std::stoi(reference.substr(digits))] += cell.value.value_or("") + " | ";
    }
    std::string sheet;
    std::string titleRow;
    for (const auto& [row, values] : rows) {
        sheet += values + "\n";
        if (values.find(title) != std::string::npos) titleRow = values;
    }

    const std::string words = "no catalogue entry matches, 0 is used";
    // Each format's marker names any unmatched price; found once, beside this price.
    const struct {
        const char* format;
        std::string written;
        std::string naming;
        std::string marker;
    } formats[] = {
        {"Text", text.output, words + ": " + title, words},
        {"Json", jsonPrices, title + " unmatched", "unmatched"},
        {"Csv", cli("compare --csv " + flags).output, "price,current," + title + ",0,unmatched",
         "unmatched"},
        {"WorkbookInputs", sheet, title, words},
        {"WorkbookInputsPriceRow", titleRow, words, words},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.format);
        EXPECT_NE(format.written.find(format.naming), std::string::npos) << format.written;
        const auto first = format.written.find(format.marker);
        EXPECT_NE(first, std::string::npos) << format.written;
        EXPECT_EQ(format.written.find(format.marker, first + 1), std::string::npos)
            << format.written;
    }
    // The figures are those of a price of 0: F loses 1.44 x 150 = 216.
    EXPECT_DOUBLE_EQ(json["current"]["avgCPP"].get<double>(), (135888.0 - 216) / 240);
}

// A share that is no number is refused with the options, before any figure is made.
TEST_F(VelmoraCliInFrance, AShareThatIsNoNumberIsRefusedWithTheOptions) {
    const auto book = TestSupport::home() / "formula.xlsx";
    for (const std::string& command :
         {"compare --xlsx " + book.string(), std::string("sensitivity")}) {
        const auto run = cli(command + " " + currentFlags +
                             " --future-digital '=HYPERLINK(\"http://x\")' --future-fiber 20 "
                             "--future-single-use 20");
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.output, "") << command;
        EXPECT_NE(run.errors.find("--future-digital takes a share in percent"), std::string::npos)
            << run.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(book));
    EXPECT_EQ(cli("calculate current --digital 4O --fiber 30 --competitor-reusable 10 "
                  "--single-use 10 --competitor-single-use 10 --cases 20")
                  .status,
              2);
}

// The figures beyond the five results, on the worked examples: the future mix is
// cheaper at every volume, so there is no break-even; the sensitivity rows are the
// ones worked by hand in SensitivityTest; the CSV holds every price used.
TEST_F(VelmoraCliInFrance, CompareAndSensitivityCarryTheComparisonFigures) {
    const auto compared =
        nlohmann::json::parse(cli("compare --json " + currentFlags + " " + futureFlags).output);
    ASSERT_TRUE(compared.contains("breakEvenCasesPerMonth"));
    EXPECT_TRUE(compared["breakEvenCasesPerMonth"].is_null());
    EXPECT_EQ(compared["savings"]["threeYear"], 407520 - 262800);
    EXPECT_EQ(compared["prices"]["current"].size(), 12u);
    // Worked by hand in BreakEvenTest: the future single-use price and repair interval
    // at which the proposal stops saving.
    EXPECT_NEAR(compared["breakEvenSingleUsePrice"].get<double>(), 88936.0 / 48, 1e-6);
    EXPECT_NEAR(compared["breakEvenProceduresPerRepair"].get<double>(), 943680.0 / 57648, 1e-6);

    const auto csv = cli("compare --csv " + currentFlags + " " + futureFlags);
    EXPECT_EQ(csv.status, 0) << csv.errors;
    EXPECT_EQ(csv.output.rfind("section,scenario,name,value,source\r\n", 0), 0u) << csv.output;
    EXPECT_NE(csv.output.find("saving,,perProcedure,201,\r\n"), std::string::npos) << csv.output;
    EXPECT_NE(csv.output.find("comparison,,breakEvenCasesPerMonth,,\r\n"), std::string::npos);
    EXPECT_NE(csv.output.find("comparison,,breakEvenSingleUsePrice,1852.83"), std::string::npos);
    EXPECT_NE(csv.output.find("comparison,,breakEvenProceduresPerRepair,16.36"), std::string::npos);

    const auto text = cli("compare " + currentFlags + " " + futureFlags);
    EXPECT_NE(text.output.find("€144\u202F720 (35,5\u00A0%)"), std::string::npos) << text.output;

    const auto sensitivity = cli("sensitivity --json " + currentFlags + " " + futureFlags);
    EXPECT_EQ(sensitivity.status, 0) << sensitivity.errors;
    const auto table = nlohmann::json::parse(sensitivity.output);
    EXPECT_EQ(table["savingPerProcedure"], 201);
    ASSERT_EQ(table["rows"].size(), 8u);
    EXPECT_EQ(table["rows"][0]["factor"], "mtr");
    EXPECT_EQ(table["rows"][0]["change"], -0.5);
    EXPECT_EQ(table["rows"][0]["savingPerProcedure"], 206);
    EXPECT_EQ(table["rows"][7]["factor"], "casesPerMonth");
    EXPECT_EQ(table["rows"][7]["savingPerProcedure"], 139);
    // Every input with weight: 12 current figures, 10 future ones (the competitor's
    // cleaning has no share there), the two exchange prices both read once, and the
    // cases. Per procedure, current capital weighs 312.5 (spread 156.25), the cases
    // move both capitals (250 at 15 a month, 150 at 25), the future single use weighs
    // 170 (spread 85).
    const auto& tornado = table["tornado"];
    EXPECT_EQ(tornado["change"], 0.25);
    ASSERT_EQ(tornado["bars"].size(), 21u);
    const auto bar = [&](size_t at) { return tornado["bars"][at]; };
    EXPECT_EQ(bar(0)["input"], "capital");
    EXPECT_EQ(bar(0)["scenarios"], nlohmann::json({"current"}));
    EXPECT_NEAR(bar(0)["lower"].get<double>() - bar(0)["higher"].get<double>(), -156.25, 1e-9);
    EXPECT_EQ(bar(1)["input"], "casesPerMonth");
    EXPECT_NEAR(bar(1)["lower"].get<double>() - bar(1)["higher"].get<double>(), 100, 1e-9);
    EXPECT_EQ(bar(2)["input"], "singleUseVelmora");
    EXPECT_EQ(bar(2)["scenarios"], nlohmann::json({"future"}));
    size_t shared = 0;
    for (const auto& each : tornado["bars"])
        shared += each["scenarios"].size() == 2 && each["input"] != "casesPerMonth";
    EXPECT_EQ(shared, 2u);

    const auto refused = cli("sensitivity --json --digital 40 --cases 20 " + futureFlags);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "null\n");
}

TEST(VelmoraCli, ReportInputsArePrintedAsLinesOrJsonAndAnOldReportHasNone) {
    ReportInputs inputs = sampleReportInputs();
    inputs.environment = EnvironmentPreset::settings(EnvironmentSettings::Preset::thone2024);
    inputs.environment->gridFactor = 0.4;
    const auto report = TestSupport::home() / "Ward 4_Q3_05dot12dot2026_02_07_09_u.pdf";
    TestSupport::writeFile(report, ReportInputsFile::embed(smallPdf("report"), inputs).value());
    const auto old = TestSupport::home() / "old.pdf";
    TestSupport::writeFile(old, smallPdf("report"));

    const auto lines = cli("report inputs '" + report.string() + "'");
    EXPECT_EQ(lines.status, 0) << lines.errors;
    for (const char* line :
         {"country: France (fr), currency €\n", "catalogue of: 05.12.2026 14:07\n",
          "  shares: digital 40, fibre 30, single-use 10, competitor reusable 10, "
          "competitor single-use 10\n",
          "  service contract: on\n", "    Dodadir AZ capital: 50000 (catalogue)\n",
          "    Competitor single-use: 900 (catalogue, no weight)\n",
          "  cost per procedure: 566.2\n", "  shares: digital 60, fibre 20, single-use 20\n",
          "  price form: edited\n", "    Single-use scope · Price: 700 (edited)\n",
          "  single use: 170\n  life-cycle view: off\nfuture:",
          "  life-cycle view: service life 10 years, contract fee 0 a year, equipment cost 6053 "
          "a year, discount rate 3.5 %\n  life-cycle prices:\n"
          "    Dodadir AZ new capital: 30000 (catalogue, no weight)\n",
          "environmental view: preset thone-2024, changed: gridFactor 0.4\n"}) {
        EXPECT_NE(lines.output.find(line), std::string::npos) << line << "\nin\n" << lines.output;
    }

    const auto json = cli("report inputs --json '" + report.string() + "'");
    EXPECT_EQ(json.status, 0) << json.errors;
    EXPECT_EQ(ReportInputs::decode(json.output).value(), inputs);

    const struct {
        const char* rule;
        std::string arguments;
        int status;
        const char* says;
    } refusals[] = {
        {"a report saved without inputs", "report inputs '" + old.string() + "'", 1,
         "carries no inputs"},
        {"no such file", "report inputs '" + (TestSupport::home() / "none.pdf").string() + "'", 1,
         "the file is not a readable PDF"},
        {"no file named", "report inputs", 2, "usage: velmora-cli report inputs FILE.pdf"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.rule);
        const auto run = cli(refusal.arguments);
        EXPECT_EQ(run.status, refusal.status);
        EXPECT_TRUE(run.output.empty()) << run.output;
        // Said once: the tool's own line, no log line beside it.
        const auto said = run.errors.find(refusal.says);
        EXPECT_NE(said, std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find(refusal.says, said + 1), std::string::npos) << run.errors;
    }
}

namespace {

struct HeldRouteCase {
    const char* rule;
    std::string route;
    bool holdsDone;
};

class VelmoraCliHeldRouteTest : public testing::TestWithParam<HeldRouteCase> {};

const HeldRouteCase heldRouteCases[] = {
    {"HeadersDoNotHoldDone", "get-headers", false},
    {"UsagesDoNotHoldDone", "get-usages", false},
    {"ItemDescriptionsDoNotHoldDone", "get-item-descriptions", false},
    {"MaterialTextsDoNotHoldDone", "get-material-texts", false},
    {"BandsDoNotHoldDone", "get-annual-exchange-data", false},
    {"TiersDoNotHoldDone", "get-tiers", false},
    {"PricesHoldDone", "get-price-data", true},
};

}  // namespace

// select-country prints the country at Done and ends when the whole catalogue is in.
TEST_P(VelmoraCliHeldRouteTest, OnlyThePriceRouteHoldsDone) {
    const auto& row = GetParam();
    const auto release = TestSupport::home() / "release";
    ASSERT_STANDIN(standin, {"--fault", row.route + "=hold:" + release.string()});
    ASSERT_EQ(cli("sign-in anna.berger@velmora-demo.com").status, 0);

    RunningCli chosen("select-country France");
    if (row.holdsDone) {
        // Every other route answered; Done still waits for the prices.
        ASSERT_TRUE(eventually([&] {
            return std::all_of(std::begin(StandinProcess::catalogueRoutes),
                               std::end(StandinProcess::catalogueRoutes), [&](const char* route) {
                                   return route == row.route ||
                                          standin.output().find(std::string(route) + " 200") !=
                                              std::string::npos;
                               });
        })) << standin.output();
        EXPECT_EQ(chosen.line(std::chrono::milliseconds(0)), std::nullopt);
        TestSupport::writeFile(release, "");
    }
    // Done, while a route other than the prices is still held.
    EXPECT_EQ(chosen.line(std::chrono::minutes(1)), "France\n") << chosen.errors();
    // In the store before Done, as the reply has them.
    EXPECT_EQ(
        StoreSnapshot::read(AppDependencies::standardStore().persistentContainer().file()).prices,
        StoreSnapshot::fromData(StandinProcess::defaultData(), "fr").prices);
    TestSupport::writeFile(release, "");
    EXPECT_EQ(chosen.status(), 0) << chosen.errors();
    EXPECT_NE(standin.output().find(row.route + " 200"), std::string::npos);

    // Lookups after the late reply still find every price by its titles.
    const auto compared = cli("compare --json " + currentFlags + " " + futureFlags);
    ASSERT_EQ(compared.status, 0) << compared.errors;
    const auto figures = nlohmann::json::parse(compared.output);
    EXPECT_EQ(figures["currentCPP"], 566);
    EXPECT_EQ(figures["futureCPP"], 365);
}

INSTANTIATE_TEST_SUITE_P(VelmoraCli, VelmoraCliHeldRouteTest, testing::ValuesIn(heldRouteCases),
                         NamedCase());

namespace {

struct FailedRouteCase {
    const char* rule;
    std::string fault;
    std::string command;
    std::string output;     // standard output, whole
    std::string routeName;  // named on standard error
};

class VelmoraCliFailedRouteTest : public testing::TestWithParam<FailedRouteCase> {};

const FailedRouteCase failedRouteCases[] = {
    {"DownloadWithADroppedTitleRoute", "get-tiers=drop", "download", "", "get-tiers"},
    {"DownloadWithAnUndecodableBandReply", "get-annual-exchange-data=malformed", "download", "",
     "get-annual-exchange-data"},
    {"DownloadWithAPriceErrorStatus", "get-price-data=status500", "download", "", "get-price-data"},
    // Done came, the country is chosen; the catalogue is not whole.
    {"CountryChoiceWithADroppedTitleRoute", "get-usages=drop", "select-country France", "France\n",
     "get-usages"},
};

}  // namespace

TEST_P(VelmoraCliFailedRouteTest, ACatalogueWithARouteNotStoredFails) {
    const auto& row = GetParam();
    {
        // France chosen and its whole catalogue stored, as an earlier day left it.
        ASSERT_STANDIN(good);
        ASSERT_EQ(cli("sign-in anna.berger@velmora-demo.com").status, 0);
        ASSERT_EQ(cli("select-country France").status, 0);
    }
    {
        ASSERT_STANDIN(standin, {"--fault", row.fault});
        const auto run = cli(row.command);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, row.output);
        EXPECT_NE(run.errors.find("the catalogue was not fully downloaded; not stored: " +
                                  row.routeName + "\n"),
                  std::string::npos)
            << run.errors;
    }
    // The whole catalogue again: nothing of the failure is left over.
    ASSERT_STANDIN(healed);
    const auto again = cli(row.command);
    EXPECT_EQ(again.status, 0) << again.errors;
}

INSTANTIATE_TEST_SUITE_P(VelmoraCli, VelmoraCliFailedRouteTest, testing::ValuesIn(failedRouteCases),
                         NamedCase());
// A report from elsewhere reaches the terminal through the plain output: its control
// characters (C0, DEL, and C1 as decoded code points) are written out, never sent; the
// JSON output escapes them by its own rules.
TEST(VelmoraCli, AReportsControlCharactersAreWrittenOutNotSentToTheTerminal) {
    ReportInputs inputs = sampleReportInputs();
    inputs.countryName = "\x1B[2J\x1B[HFrance";         // clear the screen
    inputs.lastUpdate = "\x1B]52;c;ZXZpbA==\x07today";  // write the clipboard
    inputs.current->prices[0].title =
        "\xC2\x9B"
        "1A\x7F";  // C1 CSI: cursor up; DEL
    inputs.current->inputs.digitalQN = "40\r  cost per procedure: 1";
    const auto report = TestSupport::home() / "Ward\x1B[31m_Q3_05dot12dot2026_02_07_09_u.pdf";
    TestSupport::writeFile(report, ReportInputsFile::embed(smallPdf("report"), inputs).value());

    const auto lines = cli("report inputs '" + report.string() + "'");
    EXPECT_EQ(lines.status, 0) << lines.errors;
    for (const char* line : {"country: \\u001B[2J\\u001B[HFrance (fr), currency €\n",
                             "catalogue of: \\u001B]52;c;ZXZpbA==\\u0007today\n",
                             "    \\u009B1A\\u007F: 50000 (catalogue)\n",
                             "  shares: digital 40\\u000D  cost per procedure: 1, fibre 30"}) {
        EXPECT_NE(lines.output.find(line), std::string::npos) << line << "\nin\n" << lines.output;
    }
    const auto sent = [](const std::string& text) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
            if (byte == 0xC2 && at + 1 < text.size() &&
                static_cast<unsigned char>(text[at + 1]) <= 0x9F)
                return true;
        }
        return false;
    };
    EXPECT_FALSE(sent(lines.output)) << lines.output;

    const auto missing =
        cli("report inputs '" + (TestSupport::home() / "\x1B[2Jgone.pdf").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("\\u001B[2Jgone.pdf"), std::string::npos) << missing.errors;
    EXPECT_FALSE(sent(missing.errors)) << missing.errors;

    const auto json = cli("report inputs --json '" + report.string() + "'");
    EXPECT_EQ(json.status, 0) << json.errors;
    EXPECT_EQ(ReportInputs::decode(json.output).value(), inputs);
}

TEST_F(VelmoraCliInFrance, AReportNameInTheListIsWrittenOut) {
    const auto folder = FileLocations::documents() / "Velmora";
    std::filesystem::create_directories(folder);
    const struct {
        const char* rule;
        std::string name;  // before the date and the user tag
        std::string listed;
    } names[] = {
        {"an OSC 8 link that would hide what the name says, a tab that would add a column",
         "Ward\x1B]8;;x\x07_Q3\t", "Ward\\u001B]8;;x\\u0007\tQ3\\u0009\t"},
        {"an override that would show \"Bidiexe.pdf\", a zero-width right-to-left mark",
         "Bidi\u202Efdp.exe_Q3\u200F", "Bidi\\u202Efdp.exe\tQ3\\u200F\t"},
    };
    for (const auto& row : names)
        TestSupport::writeFile(folder / (row.name + "_05dot12dot2026_02_07_09_u.pdf"),
                               smallPdf("report"));
    const auto listed = cli("reports list");
    EXPECT_EQ(listed.status, 0) << listed.errors;
    for (const auto& row : names) {
        SCOPED_TRACE(row.rule);
        EXPECT_NE(listed.output.find(row.listed + "05.12.2026\t"), std::string::npos)
            << listed.output;
    }
    for (const char* raw : {"\x1B", "\u202E", "\u200F"})
        EXPECT_EQ(listed.output.find(raw), std::string::npos);
}

// Direction controls and invisible characters in a report are written out as the controls
// are: a country spelt backwards under an override never reads "France", a title never hides
// a part of itself.
TEST(VelmoraCli, DirectionAndInvisibleCharactersAreWrittenOut) {
    ReportInputs inputs = sampleReportInputs();
    inputs.countryName =
        "\u202E"
        "ecnarF";
    inputs.lastUpdate =
        "\u2066"
        "05.12.2026\u2069\u200B";
    inputs.current->prices[0].title = "Scope\u200D\uFEFF\u2028";
    const auto report = TestSupport::home() / "inputs.pdf";
    TestSupport::writeFile(report, ReportInputsFile::embed(smallPdf("report"), inputs).value());
    const auto read = cli("report inputs '" + report.string() + "'");
    EXPECT_EQ(read.status, 0) << read.errors;
    for (const char* line :
         {"country: \\u202EecnarF (fr)", "catalogue of: \\u206605.12.2026\\u2069\\u200B\n",
          "    Scope\\u200D\\uFEFF\\u2028: "}) {
        EXPECT_NE(read.output.find(line), std::string::npos) << line << "\nin\n" << read.output;
    }

    for (const char* raw : {"\u202E", "\u2066", "\u2069", "\u200B", "\u200D", "\u2028", "\uFEFF"})
        EXPECT_EQ(read.output.find(raw), std::string::npos);
}

// As root, a rename onto /dev/full replaces the device; only a regular file or a new
// name takes the workbook.
TEST_F(VelmoraCliInFrance, TheWorkbookGoesOnlyOntoARegularFileOrANewName) {
    const auto pipe = TestSupport::home() / "pipe.xlsx";
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto run =
        cli("compare --xlsx " + pipe.string() + " " + currentFlags + " " + futureFlags);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("is not a regular file"), std::string::npos) << run.errors;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}
