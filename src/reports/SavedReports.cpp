#include "reports/SavedReports.h"

#include "catalogue/CoreDataUtility.h"
#include "reports/ReportFigures.h"
#include "session/EmailAddress.h"
#include "session/UserSelectedCountry.h"

SavedReports::SavedReports(SharedDB& store, UserDefaults& defaults)
    : store(store), defaults(defaults) {}

void SavedReports::submitUpdate(std::function<void(Context&)> block) const {
    store.updateQueue().addOperation(
        [&store = store, block = std::move(block)] { store.update(block, [](bool) {}); });
}

User SavedReports::record(const SyncPDF& form, const std::optional<CountryModel>& country) {
    User report;
    report.countryName = country ? country->name : std::string();
    report.currency = country ? country->currency : std::string();
    report.countryID = country ? country->countryCode : std::string();
    report.userId = reportUserId;
    report.email = EmailAddress::lowercased(form.user_email);
    report.pdfCreationDate = form.date_time;
    report.isSynced = false;
    report.pdfFileName = form.pdf_name;
    report.pdfDescription = form.pdf_description;
    report.pdfURL = form.pdf_id;
    report.current = ReportFigures::current(form);
    report.future = ReportFigures::future(form);
    return report;
}

void SavedReports::saveReport(ReportForm& form) const {
    // The form as it is now: read when the queue gets to it, a second save made
    // meanwhile would store its texts and figures for both reports.
    submitUpdate([saved = form.read(), &defaults = defaults](Context& context) {
        context.insert(record(saved, UserSelectedCountry(defaults).countryModel()));
        CoreDataUtility::save(context);
    });
}

void SavedReports::fetchReports(const std::string& email,
                                const std::optional<std::string>& creationDate,
                                ReportsCompletion completion) const {
    std::vector<Condition> conditions = {
        Condition::equals("email", EmailAddress::lowercased(email)),
        Condition::equals("isSynced", false)};
    if (creationDate) conditions.push_back(Condition::equals("pdfCreationDate", *creationDate));
    submitUpdate(
        [conditions = std::move(conditions), completion = std::move(completion)](Context& context) {
            auto reports = CoreDataUtility::fetch<User>(context, conditions);
            if (reports) completion(std::move(*reports));
        });
}

void SavedReports::markReportSynced(const std::string& email, const std::string& creationDate,
                                    const std::string& fileName, MarkCompletion completion,
                                    std::optional<std::int64_t> onlyRecord) const {
    std::vector<Condition> conditions = {Condition::equals("email", email),
                                         Condition::equals("pdfCreationDate", creationDate),
                                         Condition::equals("pdfURL", fileName)};
    submitUpdate([conditions = std::move(conditions), completion = std::move(completion),
                  onlyRecord](Context& context) {
        auto matches = CoreDataUtility::fetch<User>(context, conditions);
        if (!matches) return;
        for (auto& match : *matches) {
            if (onlyRecord && match.rowid != *onlyRecord) continue;
            match.isSynced = true;
            context.update(std::move(match));
            CoreDataUtility::save(context);
        }
        completion(true);
    });
}
