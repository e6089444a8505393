#include "reports/SaveReportViewModel.h"

#include "platform/DateText.h"
#include "reports/SavedReports.h"
#include "reports/VelmoraFileManager.h"
#include "session/EmailAddress.h"
#include "session/LocalizationSystem.h"
#include "session/UserAuthorization.h"

SaveReportViewModel::SaveReportViewModel(ReportForm& form) : form(form) {}

bool SaveReportViewModel::canSave(const std::string& name, const std::string& description) {
    return !name.empty() && !description.empty();
}

std::optional<SaveReportViewModel::Saved> SaveReportViewModel::save(
    const std::string& name, const std::string& description, const Compose& compose,
    const ShowToast& showToast, std::chrono::system_clock::time_point now) {
    if (!canSave(name, description)) return std::nullopt;

    std::optional<std::string> email;
    if (auto user = UserAuthorization().loggedInUser()) email = user->data.email;
    Saved saved;
    saved.location = VelmoraFileManager::reportFileURL(name, description,
                                                       VelmoraFileManager::userTag(email), now);
    if (saved.location) {
        if (auto bytes = compose()) {
            saved.written = VelmoraFileManager::writeReport(*bytes, *saved.location);
        }
        if (!saved.written) {
            showToast(LocalizationSystem::shared().localizedString(failedMessageKey));
            return saved;
        }
    }
    showToast(LocalizationSystem::shared().localizedString(savedMessageKey));

    form.write([&](SyncPDF& texts) {
        texts.user_email = EmailAddress::lowercased(email.value_or(""));
        texts.date_time = DateText::format(now, DateText::day);
        texts.pdf_description = description;
        texts.pdf_name = name;
        texts.pdf_file = saved.location ? VelmoraFileManager::fileURLText(*saved.location) : "";
        texts.pdf_id = saved.location ? saved.location->filename().string() : "";
    });
    SavedReports::saveReport(form);
    return saved;
}
