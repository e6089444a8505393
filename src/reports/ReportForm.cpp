#include "reports/ReportForm.h"

ReportForm& ReportForm::shared() {
    static ReportForm instance;
    return instance;
}

SyncPDF ReportForm::read() const {
    std::lock_guard lock(mutex);
    return form;
}

void ReportForm::write(const std::function<void(SyncPDF&)>& change) {
    std::lock_guard lock(mutex);
    change(form);
}

void ReportForm::reset() {
    std::lock_guard lock(mutex);
    form = SyncPDF{};
}
