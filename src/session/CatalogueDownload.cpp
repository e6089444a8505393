#include "session/CatalogueDownload.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <utility>
#include <vector>

#include "catalogue/CoreDataUtility.h"
#include "catalogue/ResultEnvelope.h"
#include "catalogue/TextDigest.h"
#include "platform/DateText.h"
#include "platform/DeviceLocale.h"
#include "platform/FreedMemory.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "service/Request.h"
#include "service/ServiceReply.h"

namespace {

using Route = EndPointRouter::Case;

// The two ends of a download, each reached once, on the main thread: the caller's
// completion when the price route ends, and `ended` when the last route does.
class Finish final {
public:
    using Ended = std::function<void(const std::vector<Route>&)>;
    Finish(std::function<void()> completion, Ended ended)
        : completion(std::move(completion)), ended(std::move(ended)) {}
    void routeEnded(Route route, bool stored) {
        if (!stored) notStored.push_back(route);
        if (route == Route::price) complete();
        if (--routesOut == 0) end();
    }
    // Nothing was sent, so nothing was stored.
    void nothingSent() {
        complete();
        notStored.assign(std::begin(CatalogueDownload::routes),
                         std::end(CatalogueDownload::routes));
        end();
    }

private:
    void complete() {
        if (auto once = std::exchange(completion, nullptr)) once();
    }
    void end() {
        if (auto once = std::exchange(ended, nullptr)) once(notStored);
    }

    std::size_t routesOut = std::size(CatalogueDownload::routes);
    std::vector<Route> notStored;
    std::function<void()> completion;
    Ended ended;
};

// One route of a download, held by everything that still has to happen for it: its
// reply handler, the write of its reply and the stamp that follows that write. The
// route ends, on the main thread, when the last of them lets it go, so it ends once,
// after its reply is in the store and stamped, or has been refused, or has failed.
struct RouteReply {
    RouteReply(Route route, std::shared_ptr<Finish> finish)
        : route(route), finish(std::move(finish)) {}
    ~RouteReply() {
        MainQueue::post([route = route, finish = finish, stored = written && !refused] {
            finish->routeEnded(route, stored);
        });
    }

    const Route route;
    const std::shared_ptr<Finish> finish;
    // Its reply has been committed, or had nothing to write (on updateQueue).
    std::atomic<bool> written = false;
    // Its reply did not decode.
    std::atomic<bool> refused = false;
};

template <class Envelope>
std::optional<Envelope> decoded(Route route, const std::string& bytes) {
    return valueOrLogged(
        Envelope::decode(bytes),
        "Catalogue reply of " + EndPointRouter::of(route).routeName() + " not stored");
}

}  // namespace

CatalogueDownload::CatalogueDownload(std::shared_ptr<ServiceProtocol> service,
                                     std::shared_ptr<const SelecctedCountryProtocol> country,
                                     SharedDB& store, UserDefaults& defaults)
    : service(std::move(service)), country(std::move(country)), store(store), defaults(defaults) {}

void CatalogueDownload::submitWrite(std::function<void(Context&)> write,
                                    std::function<void()> committed) {
    store.updateQueue().addOperation(
        [&store = store, write = std::move(write), committed = std::move(committed)] {
            bool saved = false;
            store.update(
                [&](Context& context) {
                    write(context);
                    if (auto result = context.save(); !result) {
                        Log::write("Error saving context " + result.error().description);
                        // Dropped, not left for update's closing save to try again: rows
                        // landing then would go without their stamp.
                        context.rollback();
                    } else {
                        saved = true;
                    }
                },
                [](bool) {});
            if (saved && committed) committed();
        });
}

template <class Title>
void CatalogueDownload::submitTitles(std::vector<ModelDetail> rows, std::function<void()> handled) {
    submitWrite([rows = std::move(rows)](Context& context) { replaceTitles<Title>(context, rows); },
                std::move(handled));
}

bool CatalogueDownload::storeTitles(Route route, const std::string& bytes,
                                    std::function<void()> handled) {
    auto envelope = decoded<HeaderDataModel>(route, bytes);
    if (!envelope) {
        if (handled) handled();
        return false;
    }
    auto rows = envelope->data.value_or(std::vector<ModelDetail>{});
    switch (route) {
        case Route::headers:
            submitTitles<Headers>(std::move(rows), std::move(handled));
            break;
        case Route::usages:
            submitTitles<Usage>(std::move(rows), std::move(handled));
            break;
        case Route::itemDescription:
            submitTitles<ItemDescription>(std::move(rows), std::move(handled));
            break;
        case Route::materialTexts:
            submitTitles<MatarialText>(std::move(rows), std::move(handled));
            break;
        case Route::tiers:
            submitTitles<Tiers>(std::move(rows), std::move(handled));
            break;
        default:
            break;
    }
    return true;
}

void CatalogueDownload::stampLastUpdate() {
    defaults.setString(lastUpdateKey,
                       DateText::now(DateText::dayAndTime, DeviceLocale::languageCode(defaults)));
}

void CatalogueDownload::downloadCatalogue(
    std::function<void(bool)> completion,
    std::function<void(const std::vector<Route>& notStored)> ended) {
    // Once every route has ended, the replies and their rows are freed; the store's write
    // queue gives their memory back, the catalogue being in the store now, not in memory.
    auto finish = std::make_shared<Finish>(
        [completion = std::move(completion)] {
            if (completion) completion(true);
        },
        [&store = store, ended = std::move(ended)](const std::vector<Route>& notStored) {
            store.updateQueue().addOperation(FreedMemory::giveBack);
            if (ended) ended(notStored);
        });
    // The download may outlive its owner's screen; the replies only need what it was
    // given, so they hold a copy of it.
    auto self = std::make_shared<CatalogueDownload>(*this);
    service->checkConnectivity([self, finish](bool reachable) {
        if (!reachable) {
            finish->nothingSent();
            return;
        }
        const auto kept = self->country->countryModel();
        const std::string language = kept ? kept->countryCode : EndPointRouter::defaultLanguageCode;
        for (Route route : CatalogueDownload::routes) {
            auto request =
                std::make_shared<Request>(EndPointRouter::of(route, language), HTTPMethod::GET);
            auto reply = std::make_shared<RouteReply>(route, finish);
            ServiceReply::request(
                *self->service, request, [self, reply](ServiceReply::Outcome outcome) {
                    // A reply cut off by a transport error may have come whole before the
                    // connection broke: what arrived is judged like any reply.
                    const auto response = outcome ? *outcome : outcome.error().received;
                    if (!response) return;
                    // An error status is a failed reply whatever its body says: the store
                    // keeps what it has and the time of the last update stays.
                    if (response->statusCode() < 200 || response->statusCode() > 299) {
                        Log::write("Catalogue reply of " +
                                   EndPointRouter::of(reply->route).routeName() +
                                   " not stored: status " + std::to_string(response->statusCode()));
                        return;
                    }
                    // Stamped on the main thread once the reply is in the store, not while
                    // its write waits; the route ends after the stamp, as both hold it.
                    const bool decoded =
                        self->storeCatalogueReply(reply->route, response->data(), [self, reply] {
                            reply->written = true;
                            MainQueue::post([self, reply] { self->stampLastUpdate(); });
                        });
                    if (!decoded) reply->refused = true;
                });
        }
    });
}

bool CatalogueDownload::storeCatalogueReply(Route route, const std::string& bytes,
                                            std::function<void()> handled) {
    // A reply without rows to write is handled at once.
    auto nothingToWrite = [&handled] {
        if (handled) handled();
    };
    if (route == Route::annualExchangeData) {
        auto envelope = decoded<AnnualExchangeModel>(route, bytes);
        if (!envelope || !envelope->data || envelope->data->empty()) {
            nothingToWrite();
            return envelope.has_value();
        }
        submitWrite([rows = std::move(*envelope->data)](
                        Context& context) { replaceExchangeData(context, rows); },
                    std::move(handled));
        return true;
    }
    if (route == Route::price) {
        auto envelope = decoded<PriceDataModel>(route, bytes);
        if (!envelope || !envelope->data || envelope->data->empty()) {
            nothingToWrite();
            return envelope.has_value();
        }
        submitWrite(
            [rows = std::move(*envelope->data)](Context& context) { replacePrices(context, rows); },
            std::move(handled));
        return true;
    }
    return storeTitles(route, bytes, std::move(handled));
}

void CatalogueDownload::replaceExchangeData(Context& context,
                                            const std::vector<ExchangeDatum>& rows) {
    context.deleteAllAtSave<AnnualExchangeData>();
    for (const auto& row : rows)
        context.insert(toAnnualExchangeData(row));
}

void CatalogueDownload::replacePrices(Context& context, const std::vector<PriceDatum>& rows) {
    context.deleteAllAtSave<PriceData>();
    // Rows go in in the order of the lookup's index (the digests of usage, material, cost
    // item and header), so that the index grows at its end instead of at random places all
    // over it. The sort is stable: rows with the same four titles keep the reply's order,
    // and with it the order a lookup adds their prices in.
    std::vector<std::pair<std::array<std::int64_t, 4>, std::size_t>> order;
    order.reserve(rows.size());
    const auto digest = [](const auto& title) {
        return title && title->title ? TextDigest::of(*title->title) : 0;
    };
    std::vector<PriceData> records;
    records.reserve(rows.size());
    for (const auto& row : rows) {
        auto& record = records.emplace_back(toPriceData(row));
        order.push_back({{digest(record.usage), digest(record.matarial),
                          digest(record.itemDescription), digest(record.header)},
                         order.size()});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, at] : order)
        context.insert(std::move(records[at]));
}
