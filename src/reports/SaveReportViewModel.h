#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "catalogue/SharedDB.h"
#include "platform/TextKey.h"
#include "platform/TextLookup.h"
#include "platform/UserDefaults.h"
#include "reports/ReportForm.h"
#include "reports/ReportInputs.h"

// What the save-report dialog does beneath its widgets: when its save button may be
// pressed, and the save itself (file, message, report form texts, stored record). The
// PDF bytes come from the caller, which composes them. Main thread.
class SaveReportViewModel final {
public:
    static constexpr const char* savedMessageKey = TextKey::pDFSaveSuccessfully;
    static constexpr const char* failedMessageKey = TextKey::pDFSaveFailed;

    // The composed report's bytes, or nothing when it could not be composed.
    using Compose = std::function<std::optional<std::string>()>;
    using ShowToast = std::function<void(const std::string& text)>;
    // What the report was calculated from, or nothing to embed.
    using Inputs = std::function<std::optional<ReportInputs>()>;

    struct Saved {
        // Where the report went, or would have gone had it been written; none without a
        // report folder.
        std::optional<std::filesystem::path> location;
        bool written = false;
    };

    // Records go to `store`; `defaults` hold the signed-in user and the current country;
    // the "saved" message comes from `texts`.
    SaveReportViewModel(ReportForm& form, SharedDB& store, UserDefaults& defaults,
                        const TextLookup& texts);

    // Asked as each report is saved; its answer is embedded in the PDF (ReportInputsFile).
    // A report whose inputs cannot be embedded is saved without them (logged).
    Inputs inputs;

    // Both texts hold at least one character; blanks count, nothing is trimmed.
    static bool canSave(const std::string& name, const std::string& description);

    // Nothing when a text is empty. Otherwise: writes the composed report under a file
    // name of its own in the report folder, shows the localised "saved" message, fills
    // the form's texts and submits saveReport of that form. When the report folder
    // cannot be had, or the report cannot be composed or written, the "failed" message
    // shows and nothing is stored, so the next sync has nothing of it to upload.
    std::optional<Saved> save(
        const std::string& name, const std::string& description, const Compose& compose,
        const ShowToast& showToast,
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

private:
    ReportForm& form;
    SharedDB& store;
    UserDefaults& defaults;
    TextLookup texts;
};
