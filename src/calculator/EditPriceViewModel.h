#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calculation/CalculationTab.h"
#include "calculation/EditPriceDataSource.h"
#include "calculator/DefaultPriceLookup.h"
#include "platform/NotificationCenter.h"
#include "platform/NumberReader.h"
#include "platform/TextLookup.h"
#include "platform/UserDefaults.h"
#include "session/SelecctedCountryProtocol.h"

// The price editing form of one scenario beneath its widgets: the fixed form of five
// price groups and a save row, which of them the scenario shows, its starting values
// (the stored form, else catalogue defaults), edits, and saving as the scenario's
// edited prices. It draws nothing; read-only fields and the disabled save button
// (before any calculation) are the screen's.
//
// Main thread only. Catalogue defaults are looked up on the store's read queue and
// written into the form on the main queue, in submission order; those writes hold the
// view model weakly and are dropped once it is gone. Create it with create().
class EditPriceViewModel final : public std::enable_shared_from_this<EditPriceViewModel> {
public:
    static constexpr const char* reCalculate = "ReCalculate";
    static constexpr std::size_t inputRowCount = 18;

    static std::shared_ptr<EditPriceViewModel> create(
        CalculationTab activeCalculationTab, std::shared_ptr<DefaultPriceLookup> prices,
        std::shared_ptr<SelecctedCountryProtocol> country, UserDefaults& userDefaults,
        NotificationCenter& notificationCenter, const TextLookup& lookup);
    EditPriceViewModel(const EditPriceViewModel&) = delete;
    EditPriceViewModel& operator=(const EditPriceViewModel&) = delete;

    // The form as laid out, every value empty, texts in the language in use: six
    // sections of 4, 4, 3, 4, 3 and 1 rows; input rows numbered 0 to 17 across the
    // form, the save row 0.
    static EditPriceDataSource makeForm(const TextLookup& lookup);

    std::optional<EditPriceDataSource> dataSource;
    const CalculationTab activeCalculationTab;

    // Called on the main queue after a catalogue default has been written into the
    // row with this index, so the screen can redraw it.
    std::function<void(int index)> onValueChanged;
    // Called on the main queue once all eighteen defaults have been written.
    std::function<void()> onDefaultsLoaded;

    // Opening the form: the tab's stored form, unchanged (headings included), or a
    // fresh form and loadDefaults. A shown row of a stored form whose value is no number is
    // marked refused, as if it had been typed so.
    void load();
    // The eighteen catalogue lookups of the tab, each written into its row as a whole
    // number ("0" for a figure that is not finite). A row edited before its default
    // arrives keeps the edit.
    void loadDefaults();
    bool isLoadingDefaults() const { return defaultsPending > 0; }

    // "Input (in " + the selected country's currency text + ")".
    std::string title() const;
    std::string currencySymbol() const;
    // The string table the form's texts come from, for the screen's own texts.
    const TextLookup& texts() const { return lookup; }

    // What the table shows: sections 0, 1, 3, 4 and 5 on the current tab, 0, 1, 2 and
    // 5 on the future one, and within them the rows that are not hidden. `section` and
    // `row` count shown ones; nullptr past the end.
    std::size_t numberOfSections() const;
    std::size_t numberOfRows(std::size_t section) const;
    const EditPriceSection* sectionAt(std::size_t section) const;
    const EditPriceRow* rowAt(std::size_t section, std::size_t row) const;
    // Whether the row with this input index is in a shown section and not hidden.
    bool isShown(int index) const;

    // An edit of the input row `index` (a text field's tag), read as typed in the app's
    // language (NumberReader) and stored in the plain form ("1234.5"). A text it cannot read,
    // or one holding the currency text, is refused: the row keeps its value, the typed text
    // and its reason are kept for the field until the row is edited again.
    enum class Edit { stored, refused, notAnInputRow };
    Edit updateValue(int index, const std::string& text);
    // What the field of input row `index` shows: the refused text as typed, else the row's
    // value in the language's form ("1234,5" in German).
    std::string fieldText(int index) const;
    // Why the field's text was refused, in the language in use; none while it reads.
    std::optional<std::string> refusal(int index) const;
    bool hasRefusals() const { return !refused.empty(); }

    // On the future tab, what saving leaves out: an edited future form counts the maker's
    // reusable scopes' new capital only, so the competitor's (the form's hidden row 14, the
    // catalogue's figure) drops out of the future capital. The sentence with that figure;
    // none on the current tab or when it is 0.
    std::optional<std::string> leftOutOnSave() const;

    // Stores the whole form, hidden rows and sections included, as the tab's edited
    // prices and posts "ReCalculate". False when there is no form to store, or while a
    // field's text is refused: nothing is stored until it is mended.
    bool save();

    // The row of the form with this input index; nullptr when the form has no such row.
    EditPriceRow* inputRow(int index);
    const EditPriceRow* inputRow(int index) const;

private:
    EditPriceViewModel(CalculationTab activeCalculationTab,
                       std::shared_ptr<DefaultPriceLookup> prices,
                       std::shared_ptr<SelecctedCountryProtocol> country,
                       UserDefaults& userDefaults, NotificationCenter& notificationCenter,
                       const TextLookup& lookup);
    void writeDefault(int index, double figure);
    const std::vector<std::size_t>& shownSections() const;
    std::vector<std::size_t> shownRows(std::size_t sectionPosition) const;

    std::shared_ptr<DefaultPriceLookup> prices;
    std::shared_ptr<SelecctedCountryProtocol> country;
    UserDefaults& userDefaults;
    NotificationCenter& notificationCenter;
    TextLookup lookup;
    NumberReader reader() const { return NumberReader(lookup.languageCode()); }

    std::size_t defaultsPending = 0;
    std::array<bool, inputRowCount> edited{};
    // Refused texts by input index, as typed.
    std::map<int, NumberReader::Refusal> refused;
};
