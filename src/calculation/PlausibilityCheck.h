#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Rules for the notes shown beside the calculator's inputs. They only point at what
// may be a slip; the arithmetic reads every input as it always does. No I/O; any
// thread.
class PlausibilityCheck final {
public:
    // Procedures between two repairs outside this range are worth a second look
    // (published series report roughly 8 to 29).
    static constexpr double fewestProceduresPerRepair = 5;
    static constexpr double mostProceduresPerRepair = 200;
    static constexpr int catalogueDaysKept = 30;

    // A share or case text that the strict reader takes as 0 only because of blanks,
    // apostrophes or thousands separators ("1,200", "1 200", "1.200", " 20"): the text
    // to write instead. Nothing when the text reads fine or is no number at all.
    static std::optional<std::string> readAsZero(std::string_view text);

    static bool isMtrPlausible(double proceduresPerRepair);

    // The day ("dd.MM.yyyy") of a "lastUpdate" text ("dd.MM.yyyy, HH:mm a") when it
    // lies more than 30 days before `now`; nothing when newer or unreadable.
    static std::optional<std::string> staleCatalogueDay(
        std::string_view lastUpdate,
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
};
