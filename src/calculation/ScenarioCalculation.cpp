#include "calculation/ScenarioCalculation.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "calculation/NumberText.h"
#include "platform/MainQueue.h"

namespace {

using V = PriceKey;

// One run: the annual amounts of its cost parts, written on the main queue by the
// part that owns each, and the count of parts still out.
struct Run {
    explicit Run(const ScenarioCalculation& calculation) : calculation(calculation) {}

    const ScenarioCalculation calculation;
    ScenarioInputs inputs;
    CalculationTab tab = CalculationTab::current;
    std::weak_ptr<const void> caller;
    ScenarioCalculation::Completion completion;
    double capital = 0;         // A
    double cleaning = 0;        // B
    double singleUse = 0;       // C
    double exchanges = 0;       // D
    double servicePerCase = 0;  // E
    double transactional = 0;   // F
    int partsOut = 0;
    bool allStarted = false;
    // The scenario's stored form, read once for every figure of the run.
    std::optional<EditPriceDataSource> form;
    // The run's catalogue figures, looked up together once every part has asked.
    std::vector<PriceLookup::CatalogueRequest> pending;

    // A figure from the form when one is stored, else from the catalogue.
    void figure(const std::vector<FormRow>& rows, std::vector<PriceKey> keys,
                PriceLookup::Completion slot) {
        if (form) {
            slot(lookup().formFigure(*form, rows));
            return;
        }
        catalogue(std::move(keys), std::move(slot));
    }
    void catalogue(std::vector<PriceKey> keys, PriceLookup::Completion slot) {
        pending.push_back({std::move(keys), std::move(slot)});
    }

    const char* usage() const {
        return tab == CalculationTab::current ? V::currentUsage : V::futureUsage;
    }
    const PriceLookup& lookup() const { return calculation.priceLookup(); }
    double annualCases() const { return calculation.annualCases(inputs.noOfCases); }
};

void finish(const std::shared_ptr<Run>& run) {
    const double n = run->annualCases();
    ScenarioCost cost;
    cost.avgCapital = run->capital / n;
    cost.avgCleaningCost = ScenarioCalculation::wholeUnits(run->cleaning / n);
    cost.avgSingleUse = ScenarioCalculation::wholeUnits(run->singleUse / n);
    cost.avgCPP = ((((run->capital + run->singleUse) + run->cleaning) + run->exchanges) +
                   run->transactional) /
                  n;
    cost.avgServiceCost = run->servicePerCase;
    if (run->caller.expired()) return;
    run->completion(cost);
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

double casesOfKind(const std::string& share, double annual) {
    return NumberText::decimalOrZero(share) * annual / 100;
}

void startCapital(const std::shared_ptr<Run>& run) {
    const bool future = run->tab == CalculationTab::future;
    auto part = PartFigures::start(run, 1, [run, future](const std::vector<double>& figures) {
        run->capital = future ? 0.5 * figures[0] : figures[0];
    });
    const char* item = future ? V::newCapitalCost : V::currentCapitalCost;
    // The future form has no competitor capital: only the maker's two scopes count.
    std::vector<FormRow> rows = {{0, 3}, {1, 3}};
    if (!future) rows.push_back({3, 3});
    run->figure(rows,
                {V::item(V::velmora, V::digital, run->usage(), item),
                 V::item(V::velmora, V::fibre, run->usage(), item),
                 V::item(V::competitor, V::digital, run->usage(), item)},
                part->slot(0));
}

void startCleaning(const std::shared_ptr<Run>& run) {
    auto part = PartFigures::start(run, 3, [run](const std::vector<double>& cr) {
        const double n = run->annualCases();
        const double nD = casesOfKind(run->inputs.digitalQN, n);
        const double nF = casesOfKind(run->inputs.fiber, n);
        const double nCR = casesOfKind(run->inputs.compititorReuseable, n);
        run->cleaning = nD * cr[0] + nF * cr[1] + nCR * cr[2];
    });
    const struct {
        const char* header;
        const char* material;
        size_t section;
    } scopes[] = {
        {V::velmora, V::digital, 0}, {V::velmora, V::fibre, 1}, {V::competitor, V::digital, 3}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& scope = scopes[i];
        run->figure({{scope.section, 0}, {scope.section, 1}},
                    {V::cleaningAndReprocessing(scope.header, scope.material, run->usage())},
                    part->slot(i));
    }
}

void startSingleUse(const std::shared_ptr<Run>& run) {
    const bool future = run->tab == CalculationTab::future;
    auto part =
        PartFigures::start(run, future ? 1 : 2, [run, future](const std::vector<double>& price) {
            const double n = run->annualCases();
            const double nVS = casesOfKind(run->inputs.velmoraStoreSingleUse, n);
            if (future) {
                run->singleUse = nVS * price[0];
            } else {
                const double nCS = casesOfKind(run->inputs.compititorSingleUse, n);
                run->singleUse = nVS * price[0] + nCS * price[1];
            }
        });
    run->figure({{2, 0}}, {V::item(V::velmora, V::singleUse, run->usage(), V::pricePerScope)},
                part->slot(0));
    if (!future) {
        run->figure({{4, 0}},
                    {V::item(V::competitor, V::singleUse, run->usage(), V::pricePerScope)},
                    part->slot(1));
    }
}

void startService(const std::shared_ptr<Run>& run) {
    // Figures: mtr digital, mtr fibre, exchange digital, exchange fibre,
    // transactional digital, transactional fibre.
    auto part = PartFigures::start(run, 6, [run](const std::vector<double>& f) {
        const double n = run->annualCases();
        const double xD = (NumberText::decimalOrZero(run->inputs.digitalQN) * n / 100) / f[0];
        const double xF = (n * NumberText::decimalOrZero(run->inputs.fiber) / 100) / f[1];
        run->exchanges = xD * f[2] + xF * f[3];
        run->servicePerCase = run->exchanges / n;
        run->transactional = xD * f[4] + xF * f[5];
    });
    const bool contract = run->inputs.serviceContract;
    run->figure({{0, 2}}, {V::item(V::velmora, V::digital, run->usage(), V::meanTimeToRepair)},
                part->slot(0));
    run->figure({{1, 2}}, {V::item(V::velmora, V::fibre, run->usage(), V::meanTimeToRepair)},
                part->slot(1));
    run->catalogue({V::exchangePrice(V::velmora, V::digital, contract)}, part->slot(2));
    run->catalogue({V::exchangePrice(V::velmora, V::fibre, contract)}, part->slot(3));
    run->catalogue({V::item(V::velmora, V::digital, run->usage(), V::transactionalCost)},
                   part->slot(4));
    run->catalogue({V::item(V::velmora, V::fibre, run->usage(), V::transactionalCost)},
                   part->slot(5));
}

void run(const ScenarioCalculation& calculation, CalculationTab tab, const ScenarioInputs& inputs,
         std::weak_ptr<const void> caller, ScenarioCalculation::Completion completion) {
    auto run = std::make_shared<Run>(calculation);
    run->inputs = inputs;
    run->tab = tab;
    run->caller = std::move(caller);
    run->completion = std::move(completion);
    run->form = run->lookup().editedForm(tab);
    startCapital(run);
    startCleaning(run);
    startSingleUse(run);
    startService(run);
    run->allStarted = true;
    run->lookup().catalogueFigures(std::move(run->pending));
    // Every part combines on a later turn of the main queue, so none has finished yet.
}

}  // namespace

ScenarioCalculation::ScenarioCalculation(SharedDB& store, UserDefaults& defaults,
                                         std::string currency)
    : lookup(store, defaults, std::move(currency)), property(defaults) {}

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
    return std::isfinite(value) ? std::trunc(value) : 0.0;
}

void ScenarioCalculation::calculateCurrentScenario(const ScenarioInputs& inputs,
                                                   std::weak_ptr<const void> caller,
                                                   Completion completion) const {
    run(*this, CalculationTab::current, inputs, std::move(caller), std::move(completion));
}

void ScenarioCalculation::calculateFutureScenario(const ScenarioInputs& inputs,
                                                  std::weak_ptr<const void> caller,
                                                  Completion completion) const {
    ScenarioInputs future = inputs;
    future.compititorReuseable.clear();
    future.compititorSingleUse.clear();
    run(*this, CalculationTab::future, future, std::move(caller), std::move(completion));
}

void ScenarioCalculation::calculate(CalculationTab tab, const ScenarioInputs& inputs,
                                    std::weak_ptr<const void> caller, Completion completion) const {
    if (tab == CalculationTab::current) {
        calculateCurrentScenario(inputs, std::move(caller), std::move(completion));
    } else {
        calculateFutureScenario(inputs, std::move(caller), std::move(completion));
    }
}
