#pragma once

#include <functional>
#include <string>

#include "platform/TextKey.h"
#include "platform/TextLookup.h"

class AlertController;

// The save-report dialog: a name and a description field and the save and cancel
// buttons. Save is enabled only while both fields hold at least a character (blanks
// count; nothing is trimmed) and hands both texts on; cancel only closes. The
// placeholders and the cancel title are looked up once a run (in the table of the first
// dialog), the title and the save button in `texts` each time the dialog is made. Main
// thread only.
class SaveReportAlert final {
public:
    using Save = std::function<void(const std::string& name, const std::string& description)>;
    // The same, with the state of the "add a page with the prices used" option.
    using SaveWithAssumptions = std::function<void(
        const std::string& name, const std::string& description, bool assumptionsPage)>;
    static constexpr const char* assumptionsOptionKey = TextKey::pDFAssumptionsOption;

    static AlertController* make(const TextLookup& texts, Save save);
    // The dialog with the option below the fields, off until the user ticks it.
    static AlertController* makeWithAssumptionsOption(const TextLookup& texts,
                                                      SaveWithAssumptions save);

private:
    static AlertController* build(const TextLookup& texts, SaveWithAssumptions save, bool offered);
};
