// A full catalogue download of 5,000 price rows from the stand-in over loopback
// HTTPS, from the call to the last store write.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "StandinProcess.h"
#include "TestSupport.h"
#include "catalogue/SharedDB.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "service/Service.h"
#include "session/CatalogueDownload.h"
#include "session/UserSelectedCountry.h"

namespace {

std::filesystem::path largeCatalogue() {
    const auto data = TestSupport::home() / "large-catalogue";
    if (std::filesystem::exists(data)) return data;
    std::filesystem::copy(StandinProcess::defaultData(), data,
                          std::filesystem::copy_options::recursive);
    auto reply =
        nlohmann::json::parse(TestSupport::readFile(data / "catalogue/en/get-price-data.json"));
    const auto sample = reply["data"];
    auto& rows = reply["data"];
    rows = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i) {
        auto row = sample[static_cast<size_t>(i) % sample.size()];
        row["id"] = i + 1;
        rows.push_back(row);
    }
    TestSupport::writeFile(data / "catalogue/en/get-price-data.json", reply.dump(1));
    return data;
}

void BM_DownloadCatalogue(benchmark::State& state) {
    StandinProcess standin({}, largeCatalogue());
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"United Kingdom", true, true, "en", "£"});
    Log::setSink([](std::string_view) {});  // the request lines
    RunLoop loop;
    auto& defaults = UserDefaults::standard();
    CatalogueDownload download(std::make_shared<Service>(),
                               std::make_shared<UserSelectedCountry>(defaults), SharedDB::shared(),
                               defaults);
    for (auto _ : state) {
        bool settled = false;
        download.downloadCatalogue([](bool) {}, [&] { settled = true; });
        loop.runUntil([&] { return settled; }, std::chrono::seconds(60));
        SharedDB::shared().updateQueue().waitUntilAllOperationsAreFinished();
    }
}
BENCHMARK(BM_DownloadCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
