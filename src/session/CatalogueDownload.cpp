#include "session/CatalogueDownload.h"

#include <atomic>

#include "catalogue/CoreDataUtility.h"
#include "catalogue/ResultEnvelope.h"
#include "platform/DateText.h"
#include "platform/DeviceLocale.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "service/Request.h"

namespace {

using Route = EndPointRouter::Case;

constexpr Route catalogueRoutes[] = {Route::headers,
                                     Route::usages,
                                     Route::itemDescription,
                                     Route::materialTexts,
                                     Route::annualExchangeData,
                                     Route::tiers,
                                     Route::price};

// The caller's completion, called at most once whichever reply ends the download,
// and the count of replies still out.
class Finish final {
public:
    Finish(std::function<void(bool)> completion, std::function<void()> settled)
        : completion(std::move(completion)), settled(std::move(settled)) {}
    void operator()() {
        if (!called.exchange(true) && completion) completion(true);
    }
    // One route is done with; the last one settles the download.
    void routeHandled() {
        if (--routesOut == 0 && settled) settled();
    }
    void noRoutes() {
        if (settled) settled();
    }

private:
    std::atomic<bool> called = false;
    std::atomic<int> routesOut = std::size(catalogueRoutes);
    std::function<void(bool)> completion;
    std::function<void()> settled;
};

// One route's reply handler. The route ends when the client lets the handler go,
// whatever it was called with: a reply, an error, an error followed by the part of
// a cut-off reply that arrived, or nothing at all (a request never sent, its URL
// not being one: a country code with a blank, say). So each route ends once, after
// everything it was given has been handled.
struct RouteReply {
    RouteReply(Route route, std::shared_ptr<Finish> finish)
        : route(route), finish(std::move(finish)) {}
    ~RouteReply() {
        MainQueue::post([route = route, finish = finish] {
            if (route == Route::price) (*finish)();
            finish->routeHandled();
        });
    }

    const Route route;
    const std::shared_ptr<Finish> finish;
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

void CatalogueDownload::submitWrite(std::function<void(Context&)> write) {
    store.updateQueue().addOperation(
        [&store = store, write = std::move(write)] { store.update(write, [](bool) {}); });
}

template <class Title>
void CatalogueDownload::submitTitles(std::vector<ModelDetail> rows) {
    submitWrite(
        [rows = std::move(rows)](Context& context) { replaceTitles<Title>(context, rows); });
}

void CatalogueDownload::storeTitles(Route route, const std::string& bytes) {
    auto envelope = decoded<HeaderDataModel>(route, bytes);
    if (!envelope) return;
    auto rows = envelope->data.value_or(std::vector<ModelDetail>{});
    switch (route) {
        case Route::headers:
            submitTitles<Headers>(std::move(rows));
            break;
        case Route::usages:
            submitTitles<Usage>(std::move(rows));
            break;
        case Route::itemDescription:
            submitTitles<ItemDescription>(std::move(rows));
            break;
        case Route::materialTexts:
            submitTitles<MatarialText>(std::move(rows));
            break;
        case Route::tiers:
            submitTitles<Tiers>(std::move(rows));
            break;
        default:
            break;
    }
}

void CatalogueDownload::downloadCatalogue(std::function<void(bool)> completion,
                                          std::function<void()> settled) {
    auto finish = std::make_shared<Finish>(std::move(completion), std::move(settled));
    // The download may outlive its owner's screen; the replies only need what it was
    // given, so they hold a copy of it.
    auto self = std::make_shared<CatalogueDownload>(*this);
    service->checkConnectivity([self, finish](bool reachable) {
        if (!reachable) {
            (*finish)();
            finish->noRoutes();
            return;
        }
        const auto kept = self->country->countryModel();
        const std::string language = kept ? kept->countryCode : EndPointRouter::defaultLanguageCode;
        for (Route route : catalogueRoutes) {
            auto request =
                std::make_shared<Request>(EndPointRouter::of(route, language), HTTPMethod::GET);
            auto reply = std::make_shared<RouteReply>(route, finish);
            // A failed price request still ends the download when its handler is let
            // go, or the waiting screen would stay busy for good.
            self->service->request(
                request, [self, reply](std::shared_ptr<ResponseProtocol> response,
                                       std::optional<ServiceError>) {
                    if (!response) return;
                    self->storeCatalogueReply(reply->route, response->data());
                    self->defaults.setString(
                        lastUpdateKey, DateText::now(DateText::dayAndTime,
                                                     DeviceLocale::languageCode(self->defaults)));
                });
        }
    });
}

void CatalogueDownload::storeCatalogueReply(Route route, const std::string& bytes) {
    if (route == Route::annualExchangeData) {
        auto envelope = decoded<AnnualExchangeModel>(route, bytes);
        if (!envelope || !envelope->data || envelope->data->empty()) return;
        submitWrite([rows = std::move(*envelope->data)](Context& context) {
            replaceExchangeData(context, rows);
        });
    } else if (route == Route::price) {
        auto envelope = decoded<PriceDataModel>(route, bytes);
        if (!envelope || !envelope->data || envelope->data->empty()) return;
        submitWrite([rows = std::move(*envelope->data)](Context& context) {
            replacePrices(context, rows);
        });
    } else {
        storeTitles(route, bytes);
    }
}

void CatalogueDownload::replaceExchangeData(Context& context,
                                            const std::vector<ExchangeDatum>& rows) {
    CoreDataUtility::deleteAll<AnnualExchangeData>(context);
    for (const auto& row : rows) {
        context.insert(toAnnualExchangeData(row));
        CoreDataUtility::save(context);
    }
}

void CatalogueDownload::replacePrices(Context& context, const std::vector<PriceDatum>& rows) {
    CoreDataUtility::deleteAll<PriceData>(context);
    for (const auto& row : rows) {
        context.insert(toPriceData(row));
        CoreDataUtility::save(context);
    }
}
