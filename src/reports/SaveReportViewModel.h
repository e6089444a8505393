#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "catalogue/SharedDB.h"
#include "platform/UserDefaults.h"
#include "reports/ReportForm.h"
#include "session/LocalizationSystem.h"

// What the save-report dialog does beneath its widgets: when its save button may be
// pressed, and the save itself (file, message, report form texts, stored record). The
// PDF bytes come from the caller, which composes them. Main thread.
class SaveReportViewModel final {
public:
    static constexpr const char* savedMessageKey = "PDF.Save.Successfully";

    // The composed report's bytes, or nothing when it could not be composed.
    using Compose = std::function<std::optional<std::string>()>;
    using ShowToast = std::function<void(const std::string& text)>;

    struct Saved {
        std::optional<std::filesystem::path> location;  // none without a report folder
        bool written = false;
    };

    // Records go to `store`; `defaults` hold the signed-in user and the current country;
    // the "saved" message comes from `localization`.
    SaveReportViewModel(ReportForm& form, SharedDB& store, UserDefaults& defaults,
                        LocalizationSystem& localization);

    // Both texts hold at least one character; blanks count, nothing is trimmed.
    static bool canSave(const std::string& name, const std::string& description);

    // Nothing when a text is empty. Otherwise: writes the composed report under its
    // file name in the report folder (replacing a file of that name; a failure is only
    // logged), shows the localised "saved" message whether or not the file was
    // written, fills the form's texts and submits saveReport of that form.
    std::optional<Saved> save(
        const std::string& name, const std::string& description, const Compose& compose,
        const ShowToast& showToast,
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

private:
    ReportForm& form;
    SharedDB& store;
    UserDefaults& defaults;
    LocalizationSystem& localization;
};
