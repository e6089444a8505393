#include "reports/ReportHistory.h"

#include <atomic>

#include "calculation/LifeCycleDefaults.h"
#include "calculation/UserEditedPriceInput.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/TextKey.h"
#include "reports/ExportFolder.h"
#include "reports/ReportUpload.h"
#include "reports/ReportWorkbook.h"
#include "reports/SavedReports.h"
#include "reports/VelmoraFileManager.h"
#include "session/EmailAddress.h"
#include "session/UserAuthorization.h"

// One press of the sync button. Every pending step holds it; when the last lets go
// (all replies dealt with, or dropped by the service or the store), the spinner stops
// if nothing stopped it (no upload was sent, or none answered) and `finished` learns
// the counts.
struct ReportHistory::SyncRound {
    SyncRound(std::weak_ptr<ReportHistory> history, SyncFinished finished)
        : history(std::move(history)), finished(std::move(finished)) {}
    SyncRound(const SyncRound&) = delete;
    SyncRound& operator=(const SyncRound&) = delete;

    ~SyncRound() {
        const SyncSummary summary{fetched, found, sent, marked};
        MainQueue::post([history = std::move(history), finished = std::move(finished), summary] {
            if (auto self = history.lock(); self && self->spinning) self->display.stopSpinner();
            if (finished) finished(summary);
        });
    }

    std::weak_ptr<ReportHistory> history;
    SyncFinished finished;
    std::atomic<bool> fetched = false;
    std::atomic<std::size_t> found = 0;
    std::atomic<std::size_t> sent = 0;
    std::atomic<std::size_t> marked = 0;
};

namespace {

template <class... Arguments>
std::function<void(Arguments...)> orNothing(std::function<void(Arguments...)> callback) {
    if (callback) return callback;
    return [](Arguments...) {};
}

}  // namespace

std::shared_ptr<ReportHistory> ReportHistory::create(std::shared_ptr<ServiceProtocol> service,
                                                     SharedDB& store, UserDefaults& defaults,
                                                     const TextLookup& texts, Display display) {
    return std::shared_ptr<ReportHistory>(
        new ReportHistory(std::move(service), store, defaults, texts, std::move(display)));
}

ReportHistory::ReportHistory(std::shared_ptr<ServiceProtocol> service, SharedDB& store,
                             UserDefaults& defaults, const TextLookup& texts, Display shown)
    : service(std::move(service)),
      store(store),
      defaults(defaults),
      texts(texts),
      display{orNothing(std::move(shown.setSyncEnabled)),
              [this, start = orNothing(std::move(shown.startSpinner))] {
                  spinning = true;
                  start();
              },
              [this, stop = orNothing(std::move(shown.stopSpinner))] {
                  spinning = false;
                  stop();
              },
              orNothing(std::move(shown.showToast))} {}

std::string ReportHistory::signedInAddress() const {
    auto user = UserAuthorization(defaults).loggedInUser();
    return user ? EmailAddress::lowercased(user->data.email) : std::string();
}

void ReportHistory::appeared() {
    model = PDFHistoryViewModel{VelmoraFileManager::savedReportURLs(), ""};
    refilter();
    SavedReports(store, defaults)
        .fetchReports(signedInAddress(), std::nullopt,
                      [weak = weak_from_this()](std::vector<User> reports) {
                          MainQueue::post([weak, found = !reports.empty()] {
                              if (auto self = weak.lock()) self->display.setSyncEnabled(found);
                          });
                      });
}

ReportDisplayInfo ReportHistory::row(std::size_t index) const {
    if (index >= rows.size()) return {};
    return reportDisplayInfo(rows[index]);
}

ReportHistory::InputsRead ReportHistory::inputs(std::size_t index) const {
    if (index >= rows.size())
        return ReportInputsFile::ReadError{ReportInputsFile::ReadError::Kind::none};
    return ReportInputsFile::read(rows[index]);
}

void ReportHistory::readInputs(
    std::size_t index, std::function<void(const std::filesystem::path& report, InputsRead)> done) {
    const std::filesystem::path report = file(index);
    if (!reading) reading = std::make_unique<SerialQueue>("report inputs");
    reading->addOperation([weak = weak_from_this(), report, done = std::move(done)] {
        InputsRead read =
            report.empty()
                ? InputsRead(ReportInputsFile::ReadError{ReportInputsFile::ReadError::Kind::none})
                : ReportInputsFile::read(report);
        MainQueue::post([weak, report, done, read = std::move(read)] {
            if (weak.lock()) done(report, read);
        });
    });
}

bool ReportHistory::replacesEditedPrices(const ReportInputs& report) const {
    const UserEditedPriceInput stored(defaults);
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        if (stored.editedPrice(tab) != report.editedPrice(tab)) return true;
    }
    return false;
}

bool ReportHistory::replacesLifeCycleSettings(const ReportInputs& report) const {
    const LifeCycleDefaults stored(defaults);
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const auto& scenario = report.scenario(tab);
        if (!scenario || !scenario->lifeCycle) continue;
        const auto entered = stored.settings(tab);
        if (entered && *entered != *scenario->lifeCycle) return true;
    }
    return false;
}

bool ReportHistory::exportWorkbook(std::size_t index, const std::filesystem::path& file) const {
    const auto report = inputs(index);
    if (!report) {
        Log::write("Workbook of a report: its inputs cannot be read");
        return false;
    }
    return exportWorkbook(*report, rows[index], file);
}

bool ReportHistory::exportWorkbook(const ReportInputs& report, const std::filesystem::path& source,
                                   const std::filesystem::path& file) const {
    const auto bytes = ReportWorkbook::bytes(report, texts);
    if (!bytes) {
        Log::write(VelmoraFileManager::loggedLine(
            "Workbook of " + VelmoraFileManager::loggedName(source) + ": " + bytes.error(),
            source));
        return false;
    }
    const auto written = AtomicFile::replaceRegular(file, *bytes, 0644);
    if (written) ExportFolder(defaults).used(file);
    // The suggested name of the workbook is the report's, user tag included.
    if (!written) {
        Log::write(VelmoraFileManager::loggedLine(
            "Workbook not written to " + file.string() + ": " + written.error(), source));
    }
    return written.has_value();
}

void ReportHistory::searchEnded(const std::optional<std::string>& text) {
    if (!model) return;
    model->searchedText = text.value_or("");
    refilter();
}

void ReportHistory::refilter() {
    rows = model ? model->filteredPDFs() : std::vector<std::filesystem::path>{};
}

void ReportHistory::syncUnsentReports(SyncFinished finished) {
    auto round = std::make_shared<SyncRound>(weak_from_this(), std::move(finished));
    SavedReports(store, defaults)
        .fetchReports(signedInAddress(), std::nullopt,
                      [weak = weak_from_this(), round](std::vector<User> reports) {
                          round->fetched = true;
                          round->found = reports.size();
                          MainQueue::post([weak, round, reports = std::move(reports)] {
                              if (auto self = weak.lock()) self->send(reports, round);
                          });
                      });
}

void ReportHistory::send(const std::vector<User>& reports,
                         const std::shared_ptr<SyncRound>& round) {
    if (reports.empty()) {
        display.stopSpinner();
        display.showToast(allPushedMessage);
        return;
    }
    display.startSpinner();
    for (const auto& report : reports) {
        // A record without these cannot be marked afterwards: it and the rest wait.
        if (!report.email || !report.pdfURL || !report.pdfCreationDate) break;
        if (!model) continue;
        ++round->sent;
        ReportUpload::send(
            *service, ReportUpload::syncPayload(report),
            [weak = weak_from_this(), round, report](ReportUpload::Uploaded uploaded) {
                auto self = weak.lock();
                if (!self) return;
                if (uploaded) self->markSent(report, round);
                self->display.stopSpinner();
                // Sending again cannot help this one: the user is told.
                if (!uploaded &&
                    uploaded.error() == ValidationError::custom(ReportUpload::notEncodable))
                    self->display.showToast(self->texts.text(ReportUpload::notEncodableKey));
            });
    }
}

void ReportHistory::markSent(const User& report, const std::shared_ptr<SyncRound>& round) {
    // Marked by its own rowid: another record saved under the same address, date and
    // file name may have had its upload refused.
    SavedReports(store, defaults)
        .markReportSynced(
            *report.email, *report.pdfCreationDate, *report.pdfURL,
            [weak = weak_from_this(), round](bool) {
                ++round->marked;
                MainQueue::post([weak, round] {
                    if (auto self = weak.lock()) {
                        self->display.stopSpinner();
                        self->display.showToast(allPushedMessage);
                    }
                });
            },
            report.rowid);
}

std::filesystem::path ReportHistory::workbookLocation(const std::filesystem::path& source) const {
    const std::string stem = std::filesystem::path(reportDisplayInfo(source).name).stem();
    return ExportFolder(defaults).folder() /
           (stem.empty()
                ? ExportFolder::datedName(texts.text(TextKey::calculatorExportFileName), ".xlsx")
                : stem + ".xlsx");
}
