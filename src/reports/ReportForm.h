#pragma once

#include <functional>
#include <mutex>

#include "reports/SyncPDF.h"

// The one application-wide report form: the calculation writes its figures into it
// and the save step its texts, on the main thread; saving a report reads it on the
// store's update queue when that operation runs. Every access takes the form's lock,
// so a reader always sees a whole form.
class ReportForm final {
public:
    // Created on first use in the reset state.
    static ReportForm& shared();

    ReportForm() = default;
    ReportForm(const ReportForm&) = delete;
    ReportForm& operator=(const ReportForm&) = delete;

    SyncPDF read() const;
    // Runs `change` on the form while holding its lock; keep it short.
    void write(const std::function<void(SyncPDF&)>& change);
    // Every number 0, every text empty, both flags true.
    void reset();

private:
    mutable std::mutex mutex;
    SyncPDF form;
};
