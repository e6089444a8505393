#include "EditPriceCommands.h"

#include <iostream>
#include <limits>
#include <memory>

#include "calculation/UserEditedPriceInput.h"
#include "calculator/EditPriceViewModel.h"
#include "platform/NumberText.h"
#include "platform/TerminalText.h"

namespace {

const char* const usage =
    "usage: velmora-cli edit-prices current|future [--set INDEX=TEXT]... [--json]\n"
    "       velmora-cli edit-prices current|future --clear\n";

struct Edit {
    int index = 0;
    std::string text;
};

// "INDEX=TEXT", the text possibly empty; nothing when there is no "=" or the index is
// not a whole number.
std::optional<Edit> parseEdit(const std::string& word) {
    const auto equals = word.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const auto index = NumberText::integer(std::string_view(word).substr(0, equals));
    if (!index || *index < std::numeric_limits<int>::min() ||
        *index > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return Edit{static_cast<int>(*index), word.substr(equals + 1)};
}

// Section titles, then each input row: index, heading, value and whether the tab shows it.
void print(const EditPriceViewModel& form) {
    for (const auto& section : form.dataSource->sections) {
        bool inputs = false;
        for (const auto& row : section.rows)
            inputs = inputs || row.type == EditPriceRowType::detail;
        if (!inputs) continue;
        // Titles and prices come from the catalogue and the stored form: escaped.
        std::cout << TerminalText::escaped(section.title) << '\n';
        for (const auto& row : section.rows) {
            std::cout << row.index << '\t' << TerminalText::escaped(row.heading) << '\t'
                      << TerminalText::escaped(row.value) << '\t'
                      << (form.isShown(row.index) ? "shown" : "hidden") << '\n';
        }
    }
}

}  // namespace

int EditPriceCommands::run(const CommandLine& line) {
    const auto& words = line.words();
    if (words.size() != 1 || (words[0] != "current" && words[0] != "future")) {
        std::cerr << usage;
        return 2;
    }
    const auto tab = words[0] == "current" ? CalculationTab::current : CalculationTab::future;
    std::vector<Edit> edits;
    for (const auto& word : line.values("set")) {
        auto edit = parseEdit(word);
        if (!edit) {
            std::cerr << "--set takes INDEX=TEXT, not " << word << '\n';
            return 2;
        }
        edits.push_back(std::move(*edit));
    }
    if (line.has("clear")) {
        if (!edits.empty() || line.has("json")) {
            std::cerr << usage;
            return 2;
        }
        UserEditedPriceInput(dependencies.defaults).setEditedPrice(tab, std::nullopt);
        return 0;
    }

    auto form = EditPriceViewModel::create(tab, dependencies.defaultPriceLookup(),
                                           dependencies.selectedCountry, dependencies.defaults,
                                           dependencies.notifications, dependencies.texts);
    form->load();
    if (!loop.runUntil([&] { return !form->isLoadingDefaults(); }, std::chrono::minutes(1))) {
        std::cerr << "the catalogue did not answer\n";
        return 1;
    }
    // Every edit must take, or nothing is stored: a script hears of a refused edit as a
    // person sees it in the form, with its reason.
    for (const auto& edit : edits) {
        switch (form->updateValue(edit.index, edit.text)) {
            case EditPriceViewModel::Edit::stored:
                continue;
            case EditPriceViewModel::Edit::notAnInputRow:
                std::cerr << "--set " << edit.index << ": not an input row (0 to "
                          << EditPriceViewModel::inputRowCount - 1 << ")\n";
                return 1;
            case EditPriceViewModel::Edit::refused:
                std::cerr << "--set " << edit.index << '=' << TerminalText::escaped(edit.text)
                          << ": " << *form->refusal(edit.index) << '\n';
                return 2;
        }
    }
    if (!edits.empty()) form->save();
    if (line.has("json")) {
        const Bytes bytes = encodeEditPriceDataSource(*form->dataSource);
        std::cout << std::string(bytes.begin(), bytes.end()) << '\n';
    } else {
        print(*form);
    }
    return 0;
}
