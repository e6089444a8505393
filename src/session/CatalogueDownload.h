#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Context.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/ExchangeDatum.h"
#include "catalogue/ModelDetail.h"
#include "catalogue/PriceDatum.h"
#include "catalogue/SharedDB.h"
#include "platform/UserDefaults.h"
#include "service/EndPointRouter.h"
#include "service/ServiceProtocol.h"
#include "session/SelecctedCountryProtocol.h"

// Fetches the kept country's catalogue as seven replies and writes each into the
// store, replacing its entity; the price and band routes name the country's code
// ("en" without a readable country), read when the download starts. Started on the
// main thread; replies are handled there and their writes run on the store's
// updateQueue in the order the replies were handled; each written reply then stamps
// "lastUpdate" on the main thread. The caller's completion follows the price route
// alone: its rows committed and stamped, or the reply refused, or its request failed;
// a calculation right after it reads the new prices. The other routes go on after it;
// `ended` follows the last of the seven.
class CatalogueDownload final {
public:
    // The time of the last handled reply, "dd.MM.yyyy, HH:mm a" with the AM/PM symbol of
    // the app's language (DeviceLocale).
    static constexpr const char* lastUpdateKey = "lastUpdate";
    // The seven routes, in the order a download sends them.
    static constexpr EndPointRouter::Case routes[] = {EndPointRouter::Case::headers,
                                                      EndPointRouter::Case::usages,
                                                      EndPointRouter::Case::itemDescription,
                                                      EndPointRouter::Case::materialTexts,
                                                      EndPointRouter::Case::annualExchangeData,
                                                      EndPointRouter::Case::tiers,
                                                      EndPointRouter::Case::price};

    // `defaults` takes "lastUpdate"; `country` gives the country whose catalogue is fetched.
    CatalogueDownload(std::shared_ptr<ServiceProtocol> service,
                      std::shared_ptr<const SelecctedCountryProtocol> country, SharedDB& store,
                      UserDefaults& defaults);

    // `completion` runs once on the main thread when the price route has ended, at once
    // when the service cannot be reached. `ended`, when given, runs once on the main
    // thread after it, when every route has ended, with the routes whose reply was not
    // stored (request failed, error status, undecodable, write failed; all seven when
    // nothing was sent); a reply with no rows to write counts as stored.
    void downloadCatalogue(
        std::function<void(bool)> completion,
        std::function<void(const std::vector<EndPointRouter::Case>& notStored)> ended = {});

    // Decodes one reply and submits its store write; a reply that does not decode
    // leaves the store as it is (and says so in the log). The price and exchange
    // routes keep their records when the reply has no rows. `handled` runs once the
    // reply's write has been committed (on updateQueue), or at once when there is
    // nothing to write; it does not run when the write fails. False when the reply
    // did not decode.
    bool storeCatalogueReply(EndPointRouter::Case route, const std::string& bytes,
                             std::function<void()> handled = {});

    // The store writes, each the block of one update. A reply is written whole or not
    // at all: the deletion and every row wait in the context for the one save that
    // follows, so a reader sees the entity as it was or as the reply has it, never
    // half written, and a failed save leaves it as it was.
    // A title reply replaces the entity's records except the copies that stored
    // prices and bands link to, so the order in which replies arrive does not
    // decide whether prices keep their titles.
    template <class Title>
    static void replaceTitles(Context& context, const std::vector<ModelDetail>& rows) {
        context.deleteUnreferencedAtSave<Title>();
        for (const auto& row : rows)
            context.insert(toTitleRecord<Title>(row));
    }
    static void replaceExchangeData(Context& context, const std::vector<ExchangeDatum>& rows);
    static void replacePrices(Context& context, const std::vector<PriceDatum>& rows);

private:
    // Runs `write` as one update whose changes are saved as one transaction in the
    // block, so that `committed` runs only when they are in the file.
    void submitWrite(std::function<void(Context&)> write, std::function<void()> committed);
    template <class Title>
    void submitTitles(std::vector<ModelDetail> rows, std::function<void()> handled);
    bool storeTitles(EndPointRouter::Case route, const std::string& bytes,
                     std::function<void()> handled);
    void stampLastUpdate();

    std::shared_ptr<ServiceProtocol> service;
    std::shared_ptr<const SelecctedCountryProtocol> country;
    SharedDB& store;
    UserDefaults& defaults;
};
