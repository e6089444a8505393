#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/SharedDB.h"
#include "catalogue/User.h"
#include "platform/SerialQueue.h"
#include "platform/TextLookup.h"
#include "platform/UserDefaults.h"
#include "reports/PDFHistoryViewModel.h"
#include "reports/ReportDisplayInfo.h"
#include "reports/ReportInputsFile.h"
#include "service/ServiceProtocol.h"

// The history screen's logic beneath its widgets: the list of report files with its
// search, the sync button's state, and the upload of the signed-in user's unsent
// reports. The screen owns it (create() gives the shared pointer it holds) and passes
// in what it shows as callbacks; everything that completes later holds this object
// weakly, so once the screen lets go of it, late store results and service replies
// are dropped and no callback runs.
//
// Main thread: every method is called there and every Display callback runs there, as does
// readInputs' completion; only the reading of a report's file runs on a thread of its own.
class ReportHistory final : public std::enable_shared_from_this<ReportHistory> {
public:
    static constexpr const char* allPushedMessage = "All the PDFs are pushed to server.";

    // What the history screen shows. A callback left empty does nothing.
    struct Display {
        std::function<void(bool enabled)> setSyncEnabled = {};
        std::function<void()> startSpinner = {};
        std::function<void()> stopSpinner = {};
        std::function<void(const std::string& text)> showToast = {};
    };

    // How one sync ended, for tools and tests; the screen shows nothing of it.
    struct SyncSummary {
        bool fetched = false;    // the unsent records could be read
        std::size_t found = 0;   // unsent records of the signed-in user
        std::size_t sent = 0;    // uploads sent
        std::size_t marked = 0;  // accepted uploads whose records were then marked as sent
    };
    using SyncFinished = std::function<void(SyncSummary)>;

    // Reports are read from and marked in `store`; `defaults` hold the signed-in user;
    // `texts` gives the texts of the toasts that have a key.
    static std::shared_ptr<ReportHistory> create(std::shared_ptr<ServiceProtocol> service,
                                                 SharedDB& store, UserDefaults& defaults,
                                                 const TextLookup& texts, Display display);

    std::shared_ptr<ServiceProtocol> service;

    // Each time the screen has appeared: a fresh view model from the report folder with
    // an empty search, then the sync button enabled exactly when the signed-in user has
    // unsent records (left as it is when they cannot be read).
    void appeared();

    // Absent until the screen first appears.
    const std::optional<PDFHistoryViewModel>& viewModel() const { return model; }
    // The rows shown: the view model's filtered entries.
    std::size_t numberOfRows() const { return rows.size(); }
    // What row `index` shows; empty texts and no location past the last row.
    ReportDisplayInfo row(std::size_t index) const;
    // The file row `index` lists, whether its name reads or not; empty past the last row.
    std::filesystem::path file(std::size_t index) const {
        return index < rows.size() ? rows[index] : std::filesystem::path();
    }
    using InputsRead = Result<ReportInputs, ReportInputsFile::ReadError>;
    // The inputs that row `index`'s report carries, read from its file; `none` for a report
    // saved without them and past the last row, `unreadable` (logged) for a damaged one.
    // For tools: it waits on the file.
    InputsRead inputs(std::size_t index) const;
    // The same, read on a thread of this object's, then given to `done` on the main queue
    // with the report's location, unless this object has gone by then. The screen never
    // waits on a report's file (a FIFO, a slow disk, a crafted document).
    void readInputs(std::size_t index,
                    std::function<void(const std::filesystem::path& report, InputsRead)> done);
    // Whether opening `report` in the calculator would change the price forms stored now
    // ("currentEditedPrice", "futureEditedPrice"): each tab takes the report's own form, or
    // none (ReportInputs::editedPrice).
    bool replacesEditedPrices(const ReportInputs& report) const;
    // Whether opening `report` would replace life-cycle settings the person entered: a tab the
    // report carries settings for, whose stored ones differ (LifeCycleDefaults).
    bool replacesLifeCycleSettings(const ReportInputs& report) const;
    // Writes the comparison workbook of row `index`'s report, from the inputs and prices it
    // carries, to `file` (replaced whole, or left as it was); says whether it did, and logs
    // why not.
    bool exportWorkbook(std::size_t index, const std::filesystem::path& file) const;
    // The same from the inputs already read from the report at `source`. The next export's
    // dialog opens in the folder of `file`.
    bool exportWorkbook(const ReportInputs& report, const std::filesystem::path& source,
                        const std::filesystem::path& file) const;
    // Where the save dialog for the workbook of the report at `source` opens (ExportFolder)
    // and the name it offers: the report's name with ".xlsx".
    std::filesystem::path workbookLocation(const std::filesystem::path& source) const;
    // The search field ended editing with `text`; the screen reloads if it wants to.
    void searchEnded(const std::optional<std::string>& text);

    // The sync button: fetches the signed-in user's unsent records and sends one upload
    // per record, all at once, in the store's order, up to the first record lacking its
    // address, file name or date. The spinner turns while they are under way and stops
    // at every reply, and at the end of the sync whatever happened (a first record that
    // cannot be sent, replies that never came); each accepted upload marks its own
    // record as sent and shows "All the PDFs are pushed to server.", as does a sync with
    // nothing to send.
    // Records whose upload failed stay unsent for the next sync. `finished` runs on the
    // main queue once every reply has been dealt with, even after the screen is gone
    // (capture the screen weakly); it does not run when the main queue stops first.
    void syncUnsentReports(SyncFinished finished = {});

private:
    struct SyncRound;

    ReportHistory(std::shared_ptr<ServiceProtocol> service, SharedDB& store, UserDefaults& defaults,
                  const TextLookup& texts, Display display);

    std::string signedInAddress() const;
    void send(const std::vector<User>& reports, const std::shared_ptr<SyncRound>& round);
    void markSent(const User& report, const std::shared_ptr<SyncRound>& round);
    void refilter();

    SharedDB& store;
    UserDefaults& defaults;
    const TextLookup texts;
    Display display;
    bool spinning = false;  // between display.startSpinner and display.stopSpinner
    std::optional<PDFHistoryViewModel> model;
    std::vector<std::filesystem::path> rows;  // the view model's filtered entries
    // Reads reports' files for readInputs; made at the first. Its reads are bounded (the
    // document's size and the decoded inputs), so waiting for it at the end is short.
    std::unique_ptr<SerialQueue> reading;
};
