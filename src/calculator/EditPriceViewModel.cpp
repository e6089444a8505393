#include "calculator/EditPriceViewModel.h"

#include <algorithm>
#include <utility>

#include "calculation/UserEditedPriceInput.h"
#include "calculator/AmountText.h"
#include "platform/MainQueue.h"
#include "platform/NumberText.h"
#include "platform/NumberWriter.h"
#include "platform/TextKey.h"

namespace {

using K = PriceKey;

struct RowLayout {
    const char* heading;
    bool isHidden;
};

struct SectionLayout {
    const char* title;
    std::vector<RowLayout> rows;
};

const char* const cleaning = TextKey::editInputCleaningCCP;
const char* const reprocessing = TextKey::editInputReprocessingCCP;
const char* const mtr = TextKey::editInputMTR;
const char* const newCapital = TextKey::editInputNewCapitalCostNeeded;
const char* const pricePerScope = TextKey::editInputPricePerScope;
const char* const redBag = TextKey::editInputRedBagDisposalCost;
const char* const saveKey = TextKey::editInputSave;

// The five price groups; the save row's section follows them.
const SectionLayout inputSections[] = {
    {TextKey::editInputDigitalQN,
     {{cleaning, true}, {reprocessing, false}, {mtr, false}, {newCapital, true}}},
    {TextKey::editInputFiberZ4S,
     {{cleaning, true}, {reprocessing, false}, {mtr, false}, {newCapital, true}}},
    {TextKey::editInputSingleUseVelmora,
     {{pricePerScope, false}, {redBag, true}, {newCapital, true}}},
    {TextKey::editInputCompetitor,
     {{cleaning, true},
      {reprocessing, false},
      {TextKey::editInputAnnualServiceCost, true},
      {newCapital, true}}},
    {TextKey::editInputSingleUseCompetitor,
     {{pricePerScope, false}, {redBag, true}, {newCapital, true}}},
};

// Where input index i lives: the section whose first index is the largest not above i.
constexpr int firstIndexOfSection[] = {0, 4, 8, 11, 15, 18};

// For an index from 0 to 17.
std::size_t sectionOfIndex(int index) {
    std::size_t section = 0;
    while (index >= firstIndexOfSection[section + 1])
        ++section;
    return section;
}

// The catalogue key of each input row's default, in row order. The header is absent
// only for the future fibre capital, which adds up every header's price.
struct DefaultKey {
    const char* header;
    const char* material;
    const char* currentItem;
    const char* futureItem;
};

const DefaultKey defaultKeys[EditPriceViewModel::inputRowCount] = {
    {K::velmora, K::digital, K::cleaningCost, K::cleaningCost},
    {K::velmora, K::digital, K::reprocessingCost, K::reprocessingCost},
    {K::velmora, K::digital, K::meanTimeToRepair, K::meanTimeToRepair},
    {K::velmora, K::digital, K::currentCapitalCost, K::newCapitalCost},
    {K::velmora, K::fibre, K::cleaningCost, K::cleaningCost},
    {K::velmora, K::fibre, K::reprocessingCost, K::reprocessingCost},
    {K::velmora, K::fibre, K::meanTimeToRepair, K::meanTimeToRepair},
    {K::velmora, K::fibre, K::currentCapitalCost, K::newCapitalCost},
    {K::velmora, K::singleUse, K::pricePerScope, K::pricePerScope},
    {K::velmora, K::singleUse, K::redBagDisposalCost, K::redBagDisposalCost},
    {K::velmora, K::singleUse, K::newCapitalCost, K::newCapitalCost},
    {K::competitor, K::digital, K::cleaningCost, K::cleaningCost},
    {K::competitor, K::digital, K::reprocessingCost, K::reprocessingCost},
    {K::competitor, K::digital, K::annualServiceCost, K::annualServiceCost},
    {K::competitor, K::digital, K::currentCapitalCost, K::newCapitalCost},
    {K::competitor, K::singleUse, K::pricePerScope, K::pricePerScope},
    {K::competitor, K::singleUse, K::redBagDisposalCost, K::redBagDisposalCost},
    {K::competitor, K::singleUse, K::newCapitalCost, K::newCapitalCost},
};

constexpr int futureFibreCapital = 7;
constexpr int competitorNewCapital = 14;
const char* const leftOutKey = TextKey::editInputNoteCompetitorCapital;

PriceKey defaultKey(CalculationTab tab, int index) {
    const auto& key = defaultKeys[index];
    if (tab == CalculationTab::current) {
        return K::item(key.header, key.material, K::currentUsage, key.currentItem);
    }
    if (index == futureFibreCapital) {
        return K::anyHeaderItem(key.material, K::futureUsage, key.futureItem);
    }
    return K::item(key.header, key.material, K::futureUsage, key.futureItem);
}

}  // namespace

std::shared_ptr<EditPriceViewModel> EditPriceViewModel::create(
    CalculationTab activeCalculationTab, std::shared_ptr<DefaultPriceLookup> prices,
    std::shared_ptr<SelecctedCountryProtocol> country, UserDefaults& userDefaults,
    NotificationCenter& notificationCenter, const TextLookup& lookup) {
    return std::shared_ptr<EditPriceViewModel>(
        new EditPriceViewModel(activeCalculationTab, std::move(prices), std::move(country),
                               userDefaults, notificationCenter, lookup));
}

EditPriceViewModel::EditPriceViewModel(CalculationTab activeCalculationTab,
                                       std::shared_ptr<DefaultPriceLookup> prices,
                                       std::shared_ptr<SelecctedCountryProtocol> country,
                                       UserDefaults& userDefaults,
                                       NotificationCenter& notificationCenter,
                                       const TextLookup& lookup)
    : activeCalculationTab(activeCalculationTab),
      prices(std::move(prices)),
      country(std::move(country)),
      userDefaults(userDefaults),
      notificationCenter(notificationCenter),
      lookup(lookup) {}

EditPriceDataSource EditPriceViewModel::makeForm(const TextLookup& lookup) {
    EditPriceDataSource form;
    int index = 0;
    for (const auto& layout : inputSections) {
        EditPriceSection section{
            static_cast<int>(form.sections.size()), lookup.text(layout.title), {}};
        for (const auto& row : layout.rows) {
            section.rows.push_back(
                {index++, lookup.text(row.heading), "", EditPriceRowType::detail, row.isHidden});
        }
        form.sections.push_back(std::move(section));
    }
    form.sections.push_back({static_cast<int>(form.sections.size()),
                             "",
                             {{0, lookup.text(saveKey), "", EditPriceRowType::button, false}}});
    return form;
}

void EditPriceViewModel::load() {
    refused.clear();
    if (auto stored = UserEditedPriceInput(userDefaults).editedPrice(activeCalculationTab)) {
        dataSource = std::move(stored);
        // A form stored by an earlier version, or reopened from a report, may hold a text
        // that is no number: the person sees it marked rather than counted as 0.
        for (int index = 0; index < static_cast<int>(inputRowCount); ++index) {
            const auto* row = inputRow(index);
            if (row && isShown(index) && !NumberText::decimal(row->value)) {
                refused[index] = {row->value.empty() ? NumberReader::Problem::empty
                                                     : NumberReader::Problem::notANumber,
                                  row->value};
            }
        }
        return;
    }
    dataSource = makeForm(lookup);
    loadDefaults();
}

void EditPriceViewModel::loadDefaults() {
    edited.fill(false);
    defaultsPending += inputRowCount;
    std::weak_ptr<EditPriceViewModel> weak = weak_from_this();
    for (int index = 0; index < static_cast<int>(inputRowCount); ++index) {
        prices->lookupPrice(defaultKey(activeCalculationTab, index), [weak, index](double figure) {
            // On the main queue, so the writes land in submission order and never
            // while the screen reads the form.
            MainQueue::post([weak, index, figure] {
                if (auto self = weak.lock()) self->writeDefault(index, figure);
            });
        });
    }
}

void EditPriceViewModel::writeDefault(int index, double figure) {
    if (defaultsPending > 0) --defaultsPending;
    auto* row = inputRow(index);
    // An edit made while the lookup was under way is the user's figure; the default
    // must not overwrite it.
    if (row && !edited[index]) {
        row->value = AmountText::wholeNumber(figure);
        if (onValueChanged) onValueChanged(index);
    }
    if (defaultsPending == 0 && onDefaultsLoaded) onDefaultsLoaded();
}

std::string EditPriceViewModel::currencySymbol() const {
    const auto selected = country->countryModel();
    return selected ? selected->currency : "";
}

std::string EditPriceViewModel::title() const {
    return "Input (in " + currencySymbol() + ")";
}

const std::vector<std::size_t>& EditPriceViewModel::shownSections() const {
    static const std::vector<std::size_t> current = {0, 1, 3, 4, 5};
    static const std::vector<std::size_t> future = {0, 1, 2, 5};
    return activeCalculationTab == CalculationTab::current ? current : future;
}

std::vector<std::size_t> EditPriceViewModel::shownRows(std::size_t sectionPosition) const {
    std::vector<std::size_t> shown;
    if (!dataSource || sectionPosition >= dataSource->sections.size()) return shown;
    const auto& rows = dataSource->sections[sectionPosition].rows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].isHidden) shown.push_back(row);
    }
    return shown;
}

std::size_t EditPriceViewModel::numberOfSections() const {
    if (!dataSource) return 0;
    std::size_t count = 0;
    for (std::size_t position : shownSections()) {
        if (position < dataSource->sections.size()) ++count;
    }
    return count;
}

const EditPriceSection* EditPriceViewModel::sectionAt(std::size_t section) const {
    if (!dataSource) return nullptr;
    // A stored form may have fewer sections than the layout; those are skipped.
    for (std::size_t position : shownSections()) {
        if (position >= dataSource->sections.size()) continue;
        if (section-- == 0) return &dataSource->sections[position];
    }
    return nullptr;
}

std::size_t EditPriceViewModel::numberOfRows(std::size_t section) const {
    const auto* shown = sectionAt(section);
    return shown ? shownRows(shown - dataSource->sections.data()).size() : 0;
}

const EditPriceRow* EditPriceViewModel::rowAt(std::size_t section, std::size_t row) const {
    const auto* shown = sectionAt(section);
    if (!shown) return nullptr;
    const auto rows = shownRows(shown - dataSource->sections.data());
    return row < rows.size() ? &shown->rows[rows[row]] : nullptr;
}

bool EditPriceViewModel::isShown(int index) const {
    const auto* row = inputRow(index);
    if (!row || row->isHidden) return false;
    const auto& shown = shownSections();
    return std::find(shown.begin(), shown.end(), sectionOfIndex(index)) != shown.end();
}

EditPriceRow* EditPriceViewModel::inputRow(int index) {
    return const_cast<EditPriceRow*>(std::as_const(*this).inputRow(index));
}

const EditPriceRow* EditPriceViewModel::inputRow(int index) const {
    if (!dataSource || index < 0 || index >= static_cast<int>(inputRowCount)) return nullptr;
    const std::size_t section = sectionOfIndex(index);
    const std::size_t row = index - firstIndexOfSection[section];
    if (section >= dataSource->sections.size()) return nullptr;
    const auto& rows = dataSource->sections[section].rows;
    return row < rows.size() ? &rows[row] : nullptr;
}

EditPriceViewModel::Edit EditPriceViewModel::updateValue(int index, const std::string& text) {
    auto* row = inputRow(index);
    if (!row) return Edit::notAnInputRow;
    // The currency belongs to the form's title; a field holding it ("EUR 12") is refused
    // whole rather than cleaned up.
    const std::string currency = currencySymbol();
    auto read = !currency.empty() && text.find(currency) != std::string::npos
                    ? Result<double, NumberReader::Refusal>(
                          NumberReader::Refusal{NumberReader::Problem::currency, text})
                    : reader().decimal(text);
    if (!read) {
        refused[index] = read.error();
        return Edit::refused;
    }
    refused.erase(index);
    row->value = NumberReader::plain(*read);
    edited[index] = true;
    return Edit::stored;
}

std::string EditPriceViewModel::fieldText(int index) const {
    if (const auto at = refused.find(index); at != refused.end()) return at->second.typed;
    const auto* row = inputRow(index);
    return row ? reader().fieldText(row->value) : "";
}

std::optional<std::string> EditPriceViewModel::refusal(int index) const {
    const auto at = refused.find(index);
    if (at == refused.end()) return std::nullopt;
    return reader().message(at->second, lookup);
}

std::optional<std::string> EditPriceViewModel::leftOutOnSave() const {
    if (activeCalculationTab != CalculationTab::future) return std::nullopt;
    const auto* row = inputRow(competitorNewCapital);
    const double figure = row ? NumberText::decimalOrZero(row->value) : 0;
    if (figure == 0) return std::nullopt;
    std::string sentence = lookup.text(leftOutKey);
    if (const auto at = sentence.find("%@"); at != std::string::npos)
        sentence.replace(at, 2,
                         NumberWriter(lookup.languageCode()).amount(currencySymbol(), figure));
    return sentence;
}

bool EditPriceViewModel::save() {
    if (!dataSource || !refused.empty()) return false;
    UserEditedPriceInput(userDefaults).setEditedPrice(activeCalculationTab, *dataSource);
    notificationCenter.post(reCalculate);
    return true;
}
