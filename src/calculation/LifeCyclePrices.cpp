#include "calculation/LifeCyclePrices.h"

#include <mutex>
#include <vector>

#include "platform/MainQueue.h"

namespace {

using K = PriceKey;

// The four prices as they arrive, from whichever thread delivers them.
struct Gathering {
    static constexpr size_t count = 4;

    std::weak_ptr<const void> caller;
    LifeCyclePrices::Completion completion;
    std::mutex mutex;
    std::array<double, count> figures{};
    size_t remaining = count;

    static void deliver(const std::shared_ptr<Gathering>& gathering, size_t at, double figure) {
        {
            std::lock_guard lock(gathering->mutex);
            gathering->figures[at] = figure;
            if (--gathering->remaining != 0) return;
        }
        MainQueue::post([gathering] {
            if (gathering->caller.expired()) return;
            const auto& f = gathering->figures;
            gathering->completion({{f[0], f[1], f[2]}, f[3]});
        });
    }
};

struct Figure {
    std::vector<FormRow> rows;
    PriceKey key;
};

}  // namespace

void LifeCyclePrices::gather(const PriceLookup& lookup, CalculationTab tab,
                             std::weak_ptr<const void> caller, Completion completion) {
    const bool future = tab == CalculationTab::future;
    const char* usage = future ? K::futureUsage : K::currentUsage;
    const char* capital = future ? K::newCapitalCost : K::currentCapitalCost;
    const std::array<Figure, Gathering::count> figures = {{
        {{{0, 3}}, K::item(K::velmora, K::digital, usage, capital)},
        {{{1, 3}}, K::item(K::velmora, K::fibre, usage, capital)},
        {future ? std::vector<FormRow>{} : std::vector<FormRow>{{3, 3}},
         K::item(K::competitor, K::digital, usage, capital)},
        {{{3, 2}}, K::item(K::competitor, K::digital, usage, K::annualServiceCost)},
    }};

    auto gathering = std::make_shared<Gathering>();
    gathering->caller = std::move(caller);
    gathering->completion = std::move(completion);
    if (const auto form = lookup.editedForm(tab)) {
        for (size_t at = 0; at < figures.size(); ++at)
            Gathering::deliver(gathering, at, lookup.formFigure(*form, figures[at].rows));
        return;
    }
    std::vector<PriceLookup::CatalogueRequest> requests;
    for (size_t at = 0; at < figures.size(); ++at) {
        requests.push_back({{figures[at].key}, [gathering, at](double figure) {
                                Gathering::deliver(gathering, at, figure);
                            }});
    }
    lookup.catalogueFigures(std::move(requests));
}
