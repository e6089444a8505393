#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calculation/ComparisonExport.h"
#include "calculator/FiguresText.h"
#include "platform/TextLookup.h"

// What a committee pack says, as texts in the language in use: a cover, then sections that
// each hold a chart, a table of figures and lines, any of them empty. Every figure comes from
// the one comparison value, written by the figures' number writer and in the lines the screen
// shows (FiguresText, ReportAssumptions); nothing is worked out here. The page writer lays it
// out. No I/O; main thread (the string tables).
struct CommitteePackContent {
    // What the pack says of itself beside the comparison; an empty text is left out.
    struct Cover {
        std::string date;
        std::string priceDate;
        std::string madeBy;
        std::string reportName;
        std::string notes;
    };

    // Bars spanning from `from` to `to` (a plain bar from 0), read against `base`: a bar for
    // each scenario, or a tornado's bars, each from its input's lower to its higher value.
    struct Bar {
        std::string label;
        double from = 0;
        double to = 0;
        bool operator==(const Bar&) const = default;
    };
    struct Chart {
        enum class Kind { scenarios, tornado };
        Kind kind = Kind::scenarios;
        std::vector<Bar> bars;
        double base = 0;
        bool operator==(const Chart&) const = default;
    };
    struct Table {
        std::vector<std::string> header;
        std::vector<std::vector<std::string>> rows;
        bool operator==(const Table&) const = default;
    };
    struct Section {
        std::string title;
        std::optional<Chart> chart = {};
        std::optional<Table> table = {};
        std::vector<std::string> lines = {};
        bool operator==(const Section&) const = default;
    };

    std::string title;
    // The cover's lines: a label and its text; then the comparison's saving lines.
    std::vector<std::pair<std::string, std::string>> cover;
    std::vector<std::string> summary;
    std::vector<Section> sections;

    static CommitteePackContent of(const ComparisonExport& compared, const FiguresText& figures,
                                   const TextLookup& texts, const Cover& cover);

    bool operator==(const CommitteePackContent&) const = default;
};
