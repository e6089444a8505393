#pragma once

#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Result.h"
#include "platform/ui/BaseViewController.h"
#include "reports/ReportDisplayInfo.h"
#include "reports/ReportHistory.h"

class ActivityIndicatorView;
class QLabel;
class QMenu;
class QLineEdit;
class QToolButton;
class TableView;

// The Reports tab: every report file of the report folder, newest listing first as the
// folder gives them, searched by file name, with the sync button that uploads the
// signed-in user's unsent reports. The list and the search are rebuilt each time the
// screen appears. A row asks for the report's preview (didSelectReport); its menu can
// open the report's inputs in the calculator (didOpenInCalculator) or export their comparison
// workbook to a file the user chooses. The
// logic is ReportHistory's; this screen shows it. Main thread only.
class PDFHistoryViewController final : public BaseViewController {
    Q_OBJECT

public:
    explicit PDFHistoryViewController(QWidget* parent = nullptr);
    ~PDFHistoryViewController() override;

    // Makes the view model over what the screen shows; given by the coordinator before
    // the screen loads.
    std::function<std::shared_ptr<ReportHistory>(ReportHistory::Display)> makeViewModel;
    std::shared_ptr<ReportHistory> viewModel;
    // A row was chosen: its report's location (none when its name cannot be read) and
    // date. Whoever embeds the screen opens the preview.
    std::function<void(const std::optional<std::filesystem::path>& location,
                       const std::string& date)>
        didSelectReport;
    // "Open in calculator" was chosen in a report's menu: the inputs it carries.
    std::function<void(const ReportInputs& inputs)> didOpenInCalculator;
    // Writes the committee pack of a report's inputs to a file, or says why not; a row's
    // menu offers the pack while it is set.
    std::function<Result<void, std::string>(const ReportInputs& inputs,
                                            const ReportDisplayInfo& info,
                                            const std::filesystem::path& file)>
        saveCommitteePack;

    // Where the workbook goes, given a suggested name and a filter; empty to cancel. The
    // save dialog when unset.
    std::function<QString(const QString& suggestedName, const QString& filter)> chooseExportFile;

    // Row `row`'s menu (a row's context menu, by the mouse or the menu key): "Open in
    // calculator" and "Export workbook…", shown without reading the report's file. Chosen,
    // either reads the report's inputs off this thread and then goes on, or says that the
    // report carries none or cannot be read. Opening a report whose price forms differ
    // from the stored ones asks first whether to replace them. The caller owns the menu.
    QMenu* makeRowMenu(int row);

    QLabel* titleLabel;
    QLineEdit* searchTextField;
    QToolButton* syncButton;
    ActivityIndicatorView* spinner;
    TableView* tableView;

signals:
    // The list has been rebuilt and the sync button's state asked for.
    void reloaded();
    // A sync has dealt with every reply.
    void syncFinished(ReportHistory::SyncSummary summary);
    // A report's workbook export ended: the file written, empty when nothing was.
    void workbookExported(const QString& path);
    // A report's committee pack ended: the file written, empty when nothing was.
    void committeePackSaved(const QString& path);
    // A menu entry's reading of a report's inputs came back: whether they could be read.
    void reportInputsRead(bool readable);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;

private:
    void syncButtonPressed();
    void didSelectRow(int row);
    using InputsUse =
        std::function<void(const std::filesystem::path& report, const ReportInputs& inputs)>;
    // Row `row`'s inputs, read off this thread, then `use`d; or the toast that says why
    // not, then `unread`.
    void withInputs(int row, InputsUse use, std::function<void()> unread = {});
    void openInCalculator(int row);
    void exportWorkbook(int row);
    void saveCommitteePackOf(int row);
    QWidget* cellForRow(int row, QWidget* current);
};

Q_DECLARE_METATYPE(ReportHistory::SyncSummary)
