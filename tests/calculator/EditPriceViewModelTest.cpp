#include "calculator/EditPriceViewModel.h"

#include <future>
#include <numeric>

#include "CalculatorStoreTest.h"
#include "CatalogueFixture.h"
#include "NamedCase.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/StoreDefaultPriceLookup.h"
#include "catalogue/SharedDB.h"
#include "platform/MainQueue.h"
#include "platform/NumberText.h"
#include "platform/NumberWriter.h"
#include "session/LocalizationSystem.h"
#include "shell/AppDependencies.h"

namespace {

using K = PriceKey;
using Edit = EditPriceViewModel::Edit;
using Values = std::vector<std::string>;

// Every "ReCalculate" posted while it lives.
class ReCalculatePosts final {
public:
    ReCalculatePosts()
        : token(NotificationCenter::defaultCenter().addObserver(
              EditPriceViewModel::reCalculate, [this](const Notification&) { ++count; })) {}
    ~ReCalculatePosts() { NotificationCenter::defaultCenter().removeObserver(token); }

    int count = 0;

private:
    NotificationCenter::Token token;
};

class EditPriceViewModelTest : public CalculatorStoreTest {
protected:
    std::shared_ptr<EditPriceViewModel> make(
        CalculationTab tab, const TextLookup& localization = AppDependencies::standard().texts) {
        return EditPriceViewModel::create(tab, AppDependencies::standard().defaultPriceLookup(),
                                          country, UserDefaults::standard(),
                                          NotificationCenter::defaultCenter(), localization);
    }

    // Opens the form as the screen does and waits for every default to be written.
    std::shared_ptr<EditPriceViewModel> open(
        CalculationTab tab, const TextLookup& localization = AppDependencies::standard().texts) {
        auto model = make(tab, localization);
        model->load();
        EXPECT_TRUE(loop.runUntil([&] { return !model->isLoadingDefaults(); }));
        return model;
    }

    static Values values(const EditPriceViewModel& model) {
        Values all;
        for (int index = 0; index < 18; ++index) {
            const auto* row = model.inputRow(index);
            all.push_back(row ? row->value : "(none)");
        }
        return all;
    }

    static std::optional<Bytes> stored(CalculationTab tab) {
        return UserDefaults::standard().data(UserEditedPriceInput::key(tab));
    }
};

}  // namespace

namespace {

struct DefaultsCase {
    const char* rule;
    CalculationTab tab;
    Values values;
};

class EditPriceDefaultsTest : public EditPriceViewModelTest,
                              public testing::WithParamInterface<DefaultsCase> {};

const DefaultsCase defaultsCases[] = {
    {"CurrentUsageCurrentCapital",
     CalculationTab::current,
     {"20", "30", "100", "30000", "15", "25", "50", "20000", "900", "12", "0", "25", "35", "0",
      "25000", "800", "0", "0"}},
    {"FutureUsageNewCapitalFibreCapitalUnderAnyHeader",
     CalculationTab::future,
     {"15", "25", "120", "30000", "15", "20", "60", "25000", "850", "0", "0", "25", "35", "0",
      "10000", "800", "0", "0"}},
};

}  // namespace

TEST_P(EditPriceDefaultsTest, DefaultsComeFromTheTabsCatalogueKeysInRowOrder) {
    // Prices that only the odd keys pick up: the future fibre capital has no header
    // condition, so the competitor's fibre capital joins it; the current one does not.
    CatalogueFixture::write(
        {{K::futureUsage, K::competitor, K::fibre, K::newCapitalCost, "5000"},
         {K::currentUsage, K::competitor, K::fibre, K::currentCapitalCost, "7000"}});
    auto model = make(GetParam().tab);
    std::vector<int> written;
    bool loaded = false;
    model->onValueChanged = [&](int index) {
        EXPECT_TRUE(MainQueue::isMainThread());
        written.push_back(index);
    };
    model->onDefaultsLoaded = [&] { loaded = true; };
    model->load();
    EXPECT_EQ(values(*model), Values(18, ""));  // nothing waits for the lookups
    ASSERT_TRUE(loop.runUntil([&] { return loaded; }));
    EXPECT_EQ(values(*model), GetParam().values);
    std::vector<int> rowOrder(18);
    std::iota(rowOrder.begin(), rowOrder.end(), 0);
    EXPECT_EQ(written, rowOrder);
}

INSTANTIATE_TEST_SUITE_P(EditPriceViewModel, EditPriceDefaultsTest,
                         testing::ValuesIn(defaultsCases), NamedCase());

TEST_F(EditPriceViewModelTest, DefaultIsTheWholeNumberTowardZero) {
    CatalogueFixture::clear();
    const std::string cur = K::currentUsage;
    CatalogueFixture::write({{cur, K::velmora, K::digital, K::cleaningCost, "1234.99"},
                             {cur, K::velmora, K::digital, K::reprocessingCost, "-0.5"},
                             {cur, K::velmora, K::digital, K::meanTimeToRepair, "-2.5"},
                             {cur, K::velmora, K::digital, K::currentCapitalCost, "1,200"},
                             {cur, K::velmora, K::fibre, K::cleaningCost, std::nullopt}});
    const auto model = open(CalculationTab::current);
    const auto all = values(*model);
    EXPECT_EQ(Values(all.begin(), all.begin() + 5), (Values{"1234", "0", "-2", "0", "0"}));
}

namespace {

struct LayoutCase {
    const char* rule;
    CalculationTab tab;
    std::vector<std::string> sectionKeys;
    std::vector<std::vector<int>> rowIndices;
};

class EditPriceLayoutTest : public EditPriceViewModelTest,
                            public testing::WithParamInterface<LayoutCase> {};

const LayoutCase layoutCases[] = {
    {"CurrentHasNoMakerSingleUseSection",
     CalculationTab::current,
     {"Edit.Input.Digital.QN", "Edit.Input.Fiber.Z4S", "Edit.Input.Competitor",
      "Edit.Input.Single.Use.Competitor", ""},
     {{1, 2}, {5, 6}, {12}, {15}, {0}}},
    {"FutureHasNoCompetitorSections",
     CalculationTab::future,
     {"Edit.Input.Digital.QN", "Edit.Input.Fiber.Z4S", "Edit.Input.SingleUse.Velmora", ""},
     {{1, 2}, {5, 6}, {8}, {0}}},
};

}  // namespace

TEST_P(EditPriceLayoutTest, WhatEachTabShows) {
    const LayoutCase& c = GetParam();
    const TextLookup text = AppDependencies::standard().texts;
    const auto model = open(c.tab);
    ASSERT_EQ(model->numberOfSections(), c.sectionKeys.size());
    for (size_t section = 0; section < c.sectionKeys.size(); ++section) {
        const auto& key = c.sectionKeys[section];
        EXPECT_EQ(model->sectionAt(section)->title, key.empty() ? "" : text.text(key));
        std::vector<int> shown;
        for (size_t row = 0; row < model->numberOfRows(section); ++row)
            shown.push_back(model->rowAt(section, row)->index);
        EXPECT_EQ(shown, c.rowIndices[section]);
    }
    EXPECT_EQ(model->sectionAt(c.sectionKeys.size()), nullptr);
    const auto* save = model->rowAt(c.sectionKeys.size() - 1, 0);
    EXPECT_EQ(save->type, EditPriceRowType::button);
    EXPECT_EQ(save->heading, text.text("Edit.Input.Save"));
    EXPECT_EQ(model->isShown(8), c.tab == CalculationTab::future);
    EXPECT_FALSE(model->isShown(0));  // cleaning is stored, never shown
}

INSTANTIATE_TEST_SUITE_P(EditPriceViewModel, EditPriceLayoutTest, testing::ValuesIn(layoutCases),
                         NamedCase());

TEST_F(EditPriceViewModelTest, FormLayoutHoldsEverySection) {
    const TextLookup text = AppDependencies::standard().texts;
    // Every section is in the form whichever tab shows it: six, with every row of the
    // layout, input rows numbered across the form.
    const auto form = EditPriceViewModel::makeForm(text);
    ASSERT_EQ(form.sections.size(), 6u);
    EXPECT_EQ(form.sections[2].rows[2].heading, text.text("Edit.Input.New.Capital.Cost.Needed"));
    EXPECT_EQ(form.sections[3].rows[2].index, 13);
    EXPECT_EQ(form.sections[3].rows[2].heading, text.text("Edit.Input.Annual.Service.Cost"));
    EXPECT_TRUE(form.sections[3].rows[2].isHidden);
}

TEST_F(EditPriceViewModelTest, UpdateValueAddressesARowByIndex) {
    struct Case {
        const char* rule;
        std::optional<std::string> currency;
        int index;
        std::string text;
        Edit edit;
        size_t section;
        size_t row;
        std::string value;  // what the addressed row holds afterwards
    };
    const Case cases[] = {
        {"typed figure stored", "€", 8, "1250", Edit::stored, 2, 0, "1250"},
        {"stored in the plain form", "€", 8, "1,250.5", Edit::stored, 2, 0, "1250.5"},
        {"currency text refused", "€", 8, "€1250", Edit::refused, 2, 0, "900"},
        {"currency text after the figure refused", "€", 15, "800 €", Edit::refused, 4, 0, "800"},
        {"currency of several letters", "A$", 12, "A$40", Edit::refused, 3, 1, "35"},
        {"no country: a currency sign still refused", std::nullopt, 8, "€1250", Edit::refused, 2, 0,
         "900"},
        {"no number refused", "€", 1, "abc", Edit::refused, 0, 1, "30"},
        {"empty text refused", "€", 1, "", Edit::refused, 0, 1, "30"},
        {"hidden row still addressed", "€", 13, "9", Edit::stored, 3, 2, "9"},
        {"last index of section 1", "€", 7, "1", Edit::stored, 1, 3, "1"},
        {"first index of section 3", "€", 11, "1", Edit::stored, 3, 0, "1"},
        {"last input index", "€", 17, "1", Edit::stored, 4, 2, "1"},
        {"save row index past the inputs", "€", 18, "1", Edit::notAnInputRow, 5, 0, ""},
        {"negative index", "€", -1, "1", Edit::notAnInputRow, 0, 0, "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        selectCountry(c.currency);
        const auto model = open(CalculationTab::current);
        const auto before = *model->dataSource;
        EXPECT_EQ(model->updateValue(c.index, c.text), c.edit);
        EXPECT_EQ(model->dataSource->sections[c.section].rows[c.row].value, c.value);
        if (c.edit != Edit::stored) {
            EXPECT_EQ(*model->dataSource, before);
        }
        // A refused text stays in its field with its reason, and nothing can be saved.
        EXPECT_EQ(model->hasRefusals(), c.edit == Edit::refused);
        if (c.edit == Edit::refused) {
            EXPECT_EQ(model->fieldText(c.index), c.text);
            EXPECT_TRUE(model->refusal(c.index));
            EXPECT_FALSE(model->save());
        }
    }
}

TEST_F(EditPriceViewModelTest, ARefusedFieldIsMendedByItsNextEdit) {
    LocalizationSystem german(UserDefaults::standard());
    german.setLanguage("de");
    ReCalculatePosts posts;
    const auto model = open(CalculationTab::future, german.lookup());
    ASSERT_EQ(model->updateValue(8, "1.200"), Edit::refused);
    EXPECT_NE(model->refusal(8)->find("1200"), std::string::npos) << *model->refusal(8);
    EXPECT_NE(model->refusal(8)->find("1,2"), std::string::npos) << *model->refusal(8);
    EXPECT_FALSE(model->save());
    EXPECT_EQ(posts.count, 0);
    EXPECT_FALSE(UserEditedPriceInput(UserDefaults::standard()).futureEditedPrice());

    ASSERT_EQ(model->updateValue(8, "1234,5"), Edit::stored);
    EXPECT_FALSE(model->refusal(8));
    EXPECT_EQ(model->inputRow(8)->value, "1234.5");
    EXPECT_EQ(model->fieldText(8), "1234,5");
    ASSERT_TRUE(model->save());
    EXPECT_EQ(posts.count, 1);
}

TEST_F(EditPriceViewModelTest, AStoredValueThatIsNoNumberIsShownRefused) {
    auto form = EditPriceViewModel::makeForm(AppDependencies::standard().texts);
    for (auto& section : form.sections) {
        for (auto& row : section.rows)
            row.value = "10";
    }
    form.sections[2].rows[0].value = "abc";  // shown on the future tab
    form.sections[4].rows[0].value = "xyz";  // not shown there
    UserEditedPriceInput(UserDefaults::standard()).setFutureEditedPrice(form);
    const auto model = open(CalculationTab::future);
    EXPECT_TRUE(model->refusal(8));
    EXPECT_FALSE(model->refusal(15));
    EXPECT_EQ(model->fieldText(8), "abc");
    EXPECT_FALSE(model->save());
}

TEST_F(EditPriceViewModelTest, TheFutureFormSaysWhatSavingLeavesOut) {
    selectCountry("€");
    const auto future = open(CalculationTab::future);
    const auto note = future->leftOutOnSave();
    ASSERT_TRUE(note);
    // The competitor's new capital as the catalogue has it, as an amount.
    EXPECT_NE(note->find(NumberWriter("en").amount(
                  "€", NumberText::decimalOrZero(future->inputRow(14)->value))),
              std::string::npos)
        << *note;
    EXPECT_FALSE(open(CalculationTab::current)->leftOutOnSave());
    ASSERT_EQ(future->updateValue(14, "0"), Edit::stored);
    EXPECT_FALSE(future->leftOutOnSave());
}

TEST_F(EditPriceViewModelTest, SaveStoresTheWholeFormUnderTheTabsKeyAndAsksForARecalculation) {
    ReCalculatePosts posts;
    const auto current = open(CalculationTab::current);
    ASSERT_EQ(current->updateValue(15, "750"), Edit::stored);
    ASSERT_TRUE(current->save());
    EXPECT_EQ(posts.count, 1);
    const auto kept = UserEditedPriceInput(UserDefaults::standard()).currentEditedPrice();
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, *current->dataSource);
    // Section 2 is never shown on the current tab, yet it is stored with its defaults.
    EXPECT_EQ(kept->sections[2].rows[0].value, "900");
    EXPECT_EQ(kept->sections.size(), 6u);

    const auto currentBytes = stored(CalculationTab::current);
    const auto future = open(CalculationTab::future);
    ASSERT_EQ(future->updateValue(8, "700"), Edit::stored);
    ASSERT_TRUE(future->save());
    EXPECT_EQ(posts.count, 2);
    EXPECT_EQ(stored(CalculationTab::current), currentBytes);
    EXPECT_EQ(UserEditedPriceInput(UserDefaults::standard())
                  .futureEditedPrice()
                  ->sections[2]
                  .rows[0]
                  .value,
              "700");
}

TEST_F(EditPriceViewModelTest, StoredFormIsShownUnchangedInAnotherLanguage) {
    LocalizationSystem french(UserDefaults::standard());
    french.setLanguage("fr");
    const auto saved = open(CalculationTab::future, french.lookup());
    ASSERT_EQ(saved->updateValue(2, "90"), Edit::stored);
    ASSERT_TRUE(saved->save());

    // A price that would change the default, to show that the stored form wins.
    CatalogueFixture::write({{K::futureUsage, K::velmora, K::digital, K::cleaningCost, "1"}});
    LocalizationSystem german(UserDefaults::standard());
    german.setLanguage("de");
    const auto reopened = make(CalculationTab::future, german.lookup());
    reopened->load();
    EXPECT_FALSE(reopened->isLoadingDefaults());
    EXPECT_EQ(*reopened->dataSource, *saved->dataSource);
    EXPECT_EQ(reopened->sectionAt(0)->title, french.localizedString("Edit.Input.Digital.QN"));
    EXPECT_NE(reopened->sectionAt(0)->title, german.localizedString("Edit.Input.Digital.QN"));
    EXPECT_EQ(reopened->rowAt(0, 1)->value, "90");
}

TEST_F(EditPriceViewModelTest, EditMadeBeforeItsDefaultArrivesIsKept) {
    // Holds the read queue until the edit is in, as a busy store would.
    std::promise<void> release;
    AppDependencies::standardStore().readQueue().addOperation(
        [held = release.get_future().share()] { held.wait(); });
    const auto model = make(CalculationTab::current);
    model->load();
    ASSERT_EQ(model->updateValue(15, "750"), Edit::stored);
    release.set_value();
    ASSERT_TRUE(loop.runUntil([&] { return !model->isLoadingDefaults(); }));
    EXPECT_EQ(model->inputRow(15)->value, "750");
    EXPECT_EQ(model->inputRow(8)->value, "900");
}

TEST_F(EditPriceViewModelTest, FormClosedBeforeItsDefaultsArriveDropsThem) {
    std::promise<void> release;
    AppDependencies::standardStore().readQueue().addOperation(
        [held = release.get_future().share()] { held.wait(); });
    bool written = false;
    {
        auto model = make(CalculationTab::current);
        model->onValueChanged = [&](int) { written = true; };
        model->load();
    }
    release.set_value();
    AppDependencies::standardStore().readQueue().waitUntilAllOperationsAreFinished();
    loop.drain();
    EXPECT_FALSE(written);
}

TEST_F(EditPriceViewModelTest, TitleCarriesTheCurrencyText) {
    const auto model = make(CalculationTab::current);
    EXPECT_EQ(model->title(), "Input (in )");
    selectCountry("€");
    EXPECT_EQ(model->title(), "Input (in €)");
}
