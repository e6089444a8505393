#include "calculation/ScenarioCalculation.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "calculation/UserEditedPriceInput.h"
#include "platform/MainQueue.h"
#include "platform/NumberText.h"

namespace {

using V = PriceKey;

// One run: the figures of its cost parts, written on the main queue by the part that
// owns each, and the count of parts still out.
struct Run {
    explicit Run(const ScenarioCalculation& calculation) : calculation(calculation) {}

    const ScenarioCalculation calculation;
    std::weak_ptr<const void> caller;
    ScenarioCalculation::FiguresCompletion completion;
    ScenarioFigures figures;
    // The scenario's stored form, read once: every edited figure of the run and its
    // title come from it.
    std::optional<EditPriceDataSource> form;
    // The run's catalogue figures, looked up together once every part has asked.
    std::vector<PriceLookup::CatalogueRequest> pending;
    int partsOut = 0;
    bool allStarted = false;

    CalculationTab tab() const { return figures.tab; }
    const ScenarioInputs& inputs() const { return figures.inputs; }
    const char* usage() const {
        return tab() == CalculationTab::current ? V::currentUsage : V::futureUsage;
    }
    const PriceLookup& lookup() const { return calculation.priceLookup(); }

    // A figure from the form when the scenario has one, else the catalogue; listed
    // with its title. `used` says whether the inputs give it any weight.
    void priceFigure(const std::vector<FormRow>& rows, std::vector<PriceKey> keys, bool used,
                     PriceLookup::Completion slot) {
        listedFigure(rows, std::move(keys), used, std::move(slot), &ScenarioFigures::prices);
    }
    // A figure only the life-cycle view takes, from the form or the catalogue as above,
    // listed in `lifeCyclePrices`.
    void lifeCycleFigure(const std::vector<FormRow>& rows, PriceKey key,
                         PriceLookup::Completion slot) {
        listedFigure(rows, {std::move(key)}, false, std::move(slot),
                     &ScenarioFigures::lifeCyclePrices);
    }
    // A figure listed with no lookup: one the scenario cannot have.
    void absentLifeCycleFigure(PriceLookup::Completion slot) {
        record(list("", false, false, &ScenarioFigures::lifeCyclePrices), std::move(slot),
               &ScenarioFigures::lifeCyclePrices)(0);
    }
    void catalogueFigure(std::vector<PriceKey> keys, bool used, PriceLookup::Completion slot) {
        const size_t at = list(catalogueTitle(keys), false, used);
        pending.push_back({std::move(keys), record(at, std::move(slot)), matched(at), dated(at)});
    }
    // A figure the run does not multiply, listed in `otherExchange` instead of `prices`.
    void otherExchangeFigure(PriceKey key, PriceLookup::Completion slot) {
        std::vector<PriceKey> keys = {std::move(key)};
        const size_t at = list(catalogueTitle(keys), false, false, &ScenarioFigures::otherExchange);
        pending.push_back({std::move(keys),
                           record(at, std::move(slot), &ScenarioFigures::otherExchange),
                           matched(at, &ScenarioFigures::otherExchange),
                           dated(at, &ScenarioFigures::otherExchange)});
    }

private:
    using PriceList = std::vector<UsedPrice> ScenarioFigures::*;

    void listedFigure(const std::vector<FormRow>& rows, std::vector<PriceKey> keys, bool used,
                      PriceLookup::Completion slot, PriceList into) {
        const size_t at = list(form ? formTitle(*form, rows) : catalogueTitle(keys),
                               form.has_value(), used, into);
        if (form) {
            record(at, std::move(slot), into)(lookup().formFigure(*form, rows));
            // What the form changed: the catalogue's figure under the same titles. First in
            // the run's one read, so it is kept before the part whose catalogue figures come
            // later in that read (the exchange prices, which never come from the form) can
            // finish the run.
            pending.insert(pending.begin(), {std::move(keys), [this, at, into](double figure) {
                                                 std::lock_guard lock(pricesMutex);
                                                 (figures.*into)[at].catalogueValue = figure;
                                             }});
        } else {
            pending.push_back({std::move(keys), record(at, std::move(slot), into),
                               matched(at, into), dated(at, into)});
        }
    }

    size_t list(std::string title, bool edited, bool used,
                PriceList into = &ScenarioFigures::prices) {
        std::lock_guard lock(pricesMutex);
        (figures.*into).push_back({std::move(title), 0, edited, used});
        return (figures.*into).size() - 1;
    }
    // The value is kept before the part hears of it; the part posts its combination
    // to the main queue after the last delivery, and the list is read after that.
    PriceLookup::Completion record(size_t at, PriceLookup::Completion slot,
                                   PriceList into = &ScenarioFigures::prices) {
        return [this, at, into, slot = std::move(slot)](double figure) {
            {
                std::lock_guard lock(pricesMutex);
                (figures.*into)[at].value = figure;
            }
            slot(figure);
        };
    }

    std::function<void(bool)> matched(size_t at, PriceList into = &ScenarioFigures::prices) {
        return [this, at, into](bool found) {
            std::lock_guard lock(pricesMutex);
            (figures.*into)[at].matched = found;
        };
    }

    std::function<void(std::optional<std::string>)> dated(
        size_t at, PriceList into = &ScenarioFigures::prices) {
        return [this, at, into](std::optional<std::string> date) {
            std::lock_guard lock(pricesMutex);
            (figures.*into)[at].priceDate = std::move(date);
        };
    }

    static std::string catalogueTitle(const std::vector<PriceKey>& keys) {
        std::string title;
        for (const auto& key : keys) {
            if (!title.empty()) title += " + ";
            if (!key.anyHeader) title += key.header + " / ";
            title += key.material + " / " + key.usage + " / ";
            for (size_t i = 0; i < key.items.size(); ++i)
                title += (i ? " + " : "") + key.items[i];
        }
        return title;
    }
    static std::string formTitle(const EditPriceDataSource& form,
                                 const std::vector<FormRow>& rows) {
        std::string title;
        for (const auto& position : rows) {
            if (!title.empty()) title += " + ";
            if (position.section >= form.sections.size()) continue;
            const auto& section = form.sections[position.section];
            title += section.title;
            if (position.row < section.rows.size())
                title += " / " + section.rows[position.row].heading;
        }
        return title;
    }

    std::mutex pricesMutex;
};

void finish(const std::shared_ptr<Run>& run) {
    run->figures.form = run->form;
    const ScenarioCost cost =
        run->figures.cost(run->calculation.annualCases(run->inputs().noOfCases));
    if (run->caller.expired()) return;
    run->completion(cost, run->figures);
}

void partDone(const std::shared_ptr<Run>& run) {
    if (--run->partsOut == 0 && run->allStarted) {
        MainQueue::post([run] { finish(run); });
    }
}

// Collects the figures of one cost part, from whichever thread delivers them, and
// hands them to `combine` on the main queue once every one is there.
class PartFigures final : public std::enable_shared_from_this<PartFigures> {
public:
    using Combine = std::function<void(const std::vector<double>&)>;

    static std::shared_ptr<PartFigures> start(const std::shared_ptr<Run>& run, size_t count,
                                              Combine combine) {
        ++run->partsOut;
        auto part = std::shared_ptr<PartFigures>(new PartFigures(count));
        part->combine = [run, combine = std::move(combine)](const std::vector<double>& figures) {
            combine(figures);
            partDone(run);
        };
        return part;
    }

    PriceLookup::Completion slot(size_t index) {
        return [self = shared_from_this(), index](double figure) { self->deliver(index, figure); };
    }

private:
    explicit PartFigures(size_t count) : figures(count), remaining(count) {}

    void deliver(size_t index, double figure) {
        std::lock_guard lock(mutex);
        figures[index] = figure;
        if (--remaining == 0) {
            MainQueue::post([self = shared_from_this()] { self->combine(self->figures); });
        }
    }

    std::mutex mutex;
    std::vector<double> figures;
    size_t remaining;
    Combine combine;
};

bool hasShare(const std::string& share) {
    return NumberText::decimalOrZero(share) != 0;
}

void startCapital(const std::shared_ptr<Run>& run) {
    const bool future = run->tab() == CalculationTab::future;
    auto part = PartFigures::start(run, 1, [run, future](const std::vector<double>& figures) {
        run->figures.capital = future ? 0.5 * figures[0] : figures[0];
    });
    const char* item = future ? V::newCapitalCost : V::currentCapitalCost;
    // The future form has no competitor capital: only the maker's two scopes count.
    std::vector<FormRow> rows = {{0, 3}, {1, 3}};
    if (!future) rows.push_back({3, 3});
    run->priceFigure(rows,
                     {V::item(V::velmora, V::digital, run->usage(), item),
                      V::item(V::velmora, V::fibre, run->usage(), item),
                      V::item(V::competitor, V::digital, run->usage(), item)},
                     true, part->slot(0));
}

void startCleaning(const std::shared_ptr<Run>& run) {
    auto part = PartFigures::start(run, 3, [run](const std::vector<double>& cr) {
        std::copy(cr.begin(), cr.end(), run->figures.cleaning.begin());
    });
    const struct {
        const char* header;
        const char* material;
        size_t section;
        const std::string& share;
    } scopes[] = {{V::velmora, V::digital, 0, run->inputs().digitalQN},
                  {V::velmora, V::fibre, 1, run->inputs().fiber},
                  {V::competitor, V::digital, 3, run->inputs().compititorReuseable}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& scope = scopes[i];
        run->priceFigure({{scope.section, 0}, {scope.section, 1}},
                         {V::cleaningAndReprocessing(scope.header, scope.material, run->usage())},
                         hasShare(scope.share), part->slot(i));
    }
}

void startSingleUse(const std::shared_ptr<Run>& run) {
    const bool future = run->tab() == CalculationTab::future;
    auto part = PartFigures::start(run, future ? 1 : 2, [run](const std::vector<double>& price) {
        std::copy(price.begin(), price.end(), run->figures.singleUsePrice.begin());
    });
    run->priceFigure({{2, 0}}, {V::item(V::velmora, V::singleUse, run->usage(), V::pricePerScope)},
                     hasShare(run->inputs().velmoraStoreSingleUse), part->slot(0));
    if (!future) {
        run->priceFigure({{4, 0}},
                         {V::item(V::competitor, V::singleUse, run->usage(), V::pricePerScope)},
                         hasShare(run->inputs().compititorSingleUse), part->slot(1));
    }
}

void startService(const std::shared_ptr<Run>& run) {
    // Figures: mtr digital, mtr fibre, exchange digital, exchange fibre,
    // transactional digital, transactional fibre; then the two exchange prices at the
    // switch's other position, which the run lists apart and does not multiply.
    auto part = PartFigures::start(run, 8, [run](const std::vector<double>& f) {
        auto& figures = run->figures;
        figures.mtr = {f[0], f[1]};
        figures.exchange = {f[2], f[3]};
        figures.transactional = {f[4], f[5]};
    });
    const bool contract = run->inputs().serviceContract;
    const bool digital = hasShare(run->inputs().digitalQN);
    const bool fibre = hasShare(run->inputs().fiber);
    run->priceFigure({{0, 2}}, {V::item(V::velmora, V::digital, run->usage(), V::meanTimeToRepair)},
                     digital, part->slot(0));
    run->priceFigure({{1, 2}}, {V::item(V::velmora, V::fibre, run->usage(), V::meanTimeToRepair)},
                     fibre, part->slot(1));
    run->catalogueFigure({V::exchangePrice(V::velmora, V::digital, contract)}, digital,
                         part->slot(2));
    run->catalogueFigure({V::exchangePrice(V::velmora, V::fibre, contract)}, fibre, part->slot(3));
    run->catalogueFigure({V::item(V::velmora, V::digital, run->usage(), V::transactionalCost)},
                         digital, part->slot(4));
    run->catalogueFigure({V::item(V::velmora, V::fibre, run->usage(), V::transactionalCost)}, fibre,
                         part->slot(5));
    run->otherExchangeFigure(V::exchangePrice(V::velmora, V::digital, !contract), part->slot(6));
    run->otherExchangeFigure(V::exchangePrice(V::velmora, V::fibre, !contract), part->slot(7));
}

// The figures only the life-cycle view takes, after every other: they move no figure of
// the run.
void startLifeCycle(const std::shared_ptr<Run>& run) {
    const bool future = run->tab() == CalculationTab::future;
    auto part = PartFigures::start(run, ScenarioFigures::lifeCyclePriceCount,
                                   [](const std::vector<double>&) {});
    const char* capital = future ? V::newCapitalCost : V::currentCapitalCost;
    run->lifeCycleFigure({{0, 3}}, V::item(V::velmora, V::digital, run->usage(), capital),
                         part->slot(0));
    run->lifeCycleFigure({{1, 3}}, V::item(V::velmora, V::fibre, run->usage(), capital),
                         part->slot(1));
    // The future mix has no competitor scope, and its form no competitor capital.
    if (future) {
        run->absentLifeCycleFigure(part->slot(2));
    } else {
        run->lifeCycleFigure({{3, 3}}, V::item(V::competitor, V::digital, run->usage(), capital),
                             part->slot(2));
    }
    run->lifeCycleFigure({{3, 2}},
                         V::item(V::competitor, V::digital, run->usage(), V::annualServiceCost),
                         part->slot(3));
}

void run(const ScenarioCalculation& calculation, CalculationTab tab, const ScenarioInputs& inputs,
         std::weak_ptr<const void> caller, ScenarioCalculation::FiguresCompletion completion) {
    auto run = std::make_shared<Run>(calculation);
    run->figures.tab = tab;
    run->figures.inputs = inputs;
    run->figures.monthsInYear = calculation.annualCases(1);
    run->form = UserEditedPriceInput(calculation.userDefaults()).editedPrice(tab);
    run->caller = std::move(caller);
    run->completion = std::move(completion);
    startCapital(run);
    startCleaning(run);
    startSingleUse(run);
    startService(run);
    startLifeCycle(run);
    run->allStarted = true;
    run->lookup().catalogueFigures(std::move(run->pending));
    // Every part combines on a later turn of the main queue, so none has finished yet.
}

ScenarioInputs futureInputs(const ScenarioInputs& inputs) {
    ScenarioInputs future = inputs;
    future.compititorReuseable.clear();
    future.compititorSingleUse.clear();
    return future;
}

}  // namespace

ScenarioCalculation::ScenarioCalculation(SharedDB& store, UserDefaults& defaults,
                                         std::string currency)
    : lookup(store, defaults, std::move(currency)), defaults(defaults), property(defaults) {}

double ScenarioCalculation::annualCases(std::int64_t noOfCases) const {
    const std::int64_t months = property.noOfMonthsInYear();
    std::int64_t product = 0;
    // Past the 64-bit range the exact product cannot be had; the double product is
    // the nearest figure and keeps the arithmetic defined.
    if (__builtin_mul_overflow(noOfCases, months, &product)) {
        return static_cast<double>(noOfCases) * static_cast<double>(months);
    }
    return static_cast<double>(product);
}

double ScenarioCalculation::wholeUnits(double value) {
    return ScenarioFigures::wholeUnits(value);
}

void ScenarioCalculation::calculateCurrentScenario(const ScenarioInputs& inputs,
                                                   std::weak_ptr<const void> caller,
                                                   Completion completion) const {
    calculateWithFigures(CalculationTab::current, inputs, std::move(caller),
                         [completion = std::move(completion)](
                             ScenarioCost cost, const ScenarioFigures&) { completion(cost); });
}

void ScenarioCalculation::calculateFutureScenario(const ScenarioInputs& inputs,
                                                  std::weak_ptr<const void> caller,
                                                  Completion completion) const {
    calculateWithFigures(CalculationTab::future, inputs, std::move(caller),
                         [completion = std::move(completion)](
                             ScenarioCost cost, const ScenarioFigures&) { completion(cost); });
}

void ScenarioCalculation::calculateWithFigures(CalculationTab tab, const ScenarioInputs& inputs,
                                               std::weak_ptr<const void> caller,
                                               FiguresCompletion completion) const {
    run(*this, tab, tab == CalculationTab::current ? inputs : futureInputs(inputs),
        std::move(caller), std::move(completion));
}
