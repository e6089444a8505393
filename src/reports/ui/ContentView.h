#pragma once

#include <QPicture>
#include <QWidget>
#include <array>

#include "platform/TextLookup.h"
#include "reports/ui/ContentTableViewCell.h"

// The details table of a report: two ContentTableViewCell rows, the current scenario's
// results and the future scenario's, the table header shown once above the first. It is
// the screen's width and 900 points high whatever the screen, so on a short screen its
// lower part falls off the report's page. Main thread only.
class ContentView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int viewHeight = 900;

    explicit ContentView(int width, QWidget* parent = nullptr);

    std::array<ContentTableViewCell*, 2> cells{};

    // Row 0 the current scenario, row 1 the future one; a scenario not yet calculated
    // has empty texts. A row grows beyond rowHeight where its texts need it. Headings and
    // captions come from `texts`.
    void configure(const TextLookup& texts, const ContentTableViewCell::Values& current,
                   const ContentTableViewCell::Values& future);

    // The report's details picture: a table of the screen's width with these texts,
    // laid out off screen and recorded with its text.
    static QPicture picture(int width, const TextLookup& texts,
                            const ContentTableViewCell::Values& current,
                            const ContentTableViewCell::Values& future);
};
