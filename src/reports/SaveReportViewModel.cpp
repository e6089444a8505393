#include "reports/SaveReportViewModel.h"

#include "platform/DateText.h"
#include "platform/TextLookup.h"
#include "reports/ReportInputsFile.h"
#include "reports/SavedReports.h"
#include "reports/VelmoraFileManager.h"
#include "session/EmailAddress.h"
#include "session/UserAuthorization.h"

SaveReportViewModel::SaveReportViewModel(ReportForm& form, SharedDB& store, UserDefaults& defaults,
                                         const TextLookup& texts)
    : form(form), store(store), defaults(defaults), texts(texts) {}

bool SaveReportViewModel::canSave(const std::string& name, const std::string& description) {
    return !name.empty() && !description.empty();
}

std::optional<SaveReportViewModel::Saved> SaveReportViewModel::save(
    const std::string& name, const std::string& description, const Compose& compose,
    const ShowToast& showToast, std::chrono::system_clock::time_point now) {
    if (!canSave(name, description)) return std::nullopt;

    std::optional<std::string> email;
    if (auto user = UserAuthorization(defaults).loggedInUser()) email = user->data.email;
    Saved saved;
    const auto locations = VelmoraFileManager::reportLocations(
        name, description, VelmoraFileManager::userTag(email), now);
    // Without a report folder there is no report: a record would only upload figures
    // that no file on the device shows.
    if (!locations) {
        showToast(texts.text(failedMessageKey));
        return saved;
    }
    std::optional<std::filesystem::path> written;
    if (auto bytes = compose()) {
        if (const auto embedded = inputs ? inputs() : std::nullopt) {
            if (auto withInputs = ReportInputsFile::embed(*bytes, *embedded))
                bytes = std::move(withInputs).value();
        }
        written = VelmoraFileManager::writeReport(*bytes, *locations);
    }
    saved.written = written.has_value();
    saved.location = written ? *written : (*locations)(1);
    if (!saved.written) {
        showToast(texts.text(failedMessageKey));
        return saved;
    }
    showToast(texts.text(savedMessageKey));

    form.write([&](SyncPDF& texts) {
        texts.user_email = EmailAddress::lowercased(email.value_or(""));
        texts.date_time = DateText::format(now, DateText::day);
        texts.pdf_description = description;
        texts.pdf_name = name;
        texts.pdf_file = VelmoraFileManager::fileURLText(*saved.location);
        texts.pdf_id = saved.location->filename().string();
    });
    SavedReports(store, defaults).saveReport(form);
    return saved;
}
