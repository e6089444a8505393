#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/SharedDB.h"
#include "catalogue/User.h"
#include "platform/UserDefaults.h"
#include "reports/ReportForm.h"
#include "session/CountryModel.h"

// The saved-report records of the local store: storing one from the report form,
// reading a user's unsent ones back, and marking uploaded ones as sent. Each operation
// is submitted as one `update` operation on the store's updateQueue, so they run one at
// a time, in submission order; their completions run on that queue's thread, and a
// caller that touches a screen switches to the main queue itself. A small value: copies
// share the store and the user defaults.
class SavedReports final {
public:
    // `defaults` hold the current country that saved records name.
    SavedReports(SharedDB& store, UserDefaults& defaults);

    static constexpr std::int16_t reportUserId = 10;

    using ReportsCompletion = std::function<void(std::vector<User> reports)>;
    using MarkCompletion = std::function<void(bool)>;

    // Stores a report record from `form` as it is when the operation runs, with the
    // persisted current country's name, currency and code (empty texts without one).
    // A failed save is logged and loses the record. `form` must outlive the operation.
    void saveReport(ReportForm& form) const;

    // The records whose `email` equals `email` in lower case, not yet sent, and (when
    // given) saved on `creationDate`; in no particular order. When the fetch fails it is
    // logged and `completion` is not called.
    void fetchReports(const std::string& email, const std::optional<std::string>& creationDate,
                      ReportsCompletion completion) const;

    // Marks as sent the records whose `email`, `pdfCreationDate` and `pdfURL` equal the
    // texts given, unchanged, saving after each one; then calls `completion(true)`
    // once, also when nothing matched. With `onlyRecord`, of those matches only the
    // record stored under that rowid is marked: records that share all three texts
    // are otherwise told apart by nothing. When the fetch fails it is logged and
    // `completion` is not called.
    void markReportSynced(const std::string& email, const std::string& creationDate,
                          const std::string& fileName, MarkCompletion completion,
                          std::optional<std::int64_t> onlyRecord = std::nullopt) const;

    // The record saveReport stores for `form` (with both scenario parts), unsaved.
    static User record(const SyncPDF& form, const std::optional<CountryModel>& country);

private:
    // One store operation on updateQueue; `update`'s own completion is not needed.
    void submitUpdate(std::function<void(Context&)> block) const;

    SharedDB& store;
    UserDefaults& defaults;
};
