#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/User.h"
#include "reports/ReportForm.h"
#include "reports/SaveReportViewModel.h"
#include "reports/SavedReports.h"
#include "reports/SyncPDF.h"

// A test of the report subsystem: an empty report store and report folder, nobody
// signed in and no country chosen, whatever ran before in the same process.
class ReportsFixture : public testing::Test {
public:
    // Every report record, in storage order, once the store's queue has caught up.
    static std::vector<User> storedReports();
    // Stores `records` as they are, in one save.
    static void store(std::vector<User> records);
    static void waitForStore();
    // The report records and the save dialog over the process-wide store, user defaults
    // and string tables.
    static SavedReports savedReports();
    static SaveReportViewModel saveReportViewModel(ReportForm& form);

    static void signIn(const std::string& email);
    static void chooseCountry(const std::string& name, const std::string& code,
                              const std::string& currency);

    // A report form whose figures are `base`, `base` + 1, ... (in key order), texts
    // empty and flags true.
    static SyncPDF formWithFigures(double base);
    // The device's local time of that day and clock time.
    static std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour,
                                                           int minute, int second);

protected:
    void SetUp() override;
};
