#pragma once

#include <functional>
#include <string>

class AlertController;

// The save-report dialog: a name and a description field and the save and cancel
// buttons. Save is enabled only while both fields hold at least a character (blanks
// count; nothing is trimmed) and hands both texts on; cancel only closes. The
// placeholders and the cancel title are looked up once a run, the title and the save
// button each time the dialog is made. Main thread only.
class SaveReportAlert final {
public:
    using Save = std::function<void(const std::string& name, const std::string& description)>;

    static AlertController* make(Save save);
};
