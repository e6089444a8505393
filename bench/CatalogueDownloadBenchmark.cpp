// A full catalogue download of 5,000 price rows from the stand-in over loopback
// HTTPS, from the call to the last store write, and where its time goes: the
// price reply's transfer (request to reply on the main thread, gzip on the wire as
// the client asks for it), inflating that gzip, decoding the reply, and writing its
// rows. Each phase is timed by itself, in the same iteration as the whole.
// Decoding is parsing the JSON text and reading the rows out of it; parse_ms
// shows the first part alone.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "StandinProcess.h"
#include "TestSupport.h"
#include "catalogue/ResultEnvelope.h"
#include "catalogue/SharedDB.h"
#include "platform/BoundedJson.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "service/Request.h"
#include "service/Service.h"
#include "session/CatalogueDownload.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path largeCatalogue(int prices) {
    const auto data = TestSupport::home() / ("catalogue-" + std::to_string(prices));
    if (std::filesystem::exists(data)) return data;
    std::filesystem::copy(StandinProcess::defaultData(), data,
                          std::filesystem::copy_options::recursive);
    auto reply =
        nlohmann::json::parse(TestSupport::readFile(data / "catalogue/en/get-price-data.json"));
    const auto sample = reply["data"];
    auto& rows = reply["data"];
    rows = nlohmann::json::array();
    for (int i = 0; i < prices; ++i) {
        auto row = sample[static_cast<size_t>(i) % sample.size()];
        row["id"] = i + 1;
        rows.push_back(row);
    }
    TestSupport::writeFile(data / "catalogue/en/get-price-data.json", reply.dump(1));
    return data;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::size_t gunzippedSize(const std::string& bytes) {
    z_stream stream{};
    inflateInit2(&stream, 31);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string chunk(64 * 1024, '\0');
    std::size_t total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        total += chunk.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    return total;
}

void BM_DownloadCatalogue(benchmark::State& state) {
    StandinProcess standin({}, largeCatalogue(5000));
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"United Kingdom", true, true, "en", "£"});
    Log::setSink([](std::string_view) {});  // the request lines
    RunLoop loop;
    auto& defaults = UserDefaults::standard();
    auto service = std::make_shared<Service>(HttpTransport::shared());
    CatalogueDownload download(service, std::make_shared<UserSelectedCountry>(defaults),
                               AppDependencies::standardStore(), defaults);
    double transfer = 0, decompress = 0, parse = 0, decode = 0, write = 0;
    std::size_t replyBytes = 0;
    for (auto _ : state) {
        bool settled = false;
        download.downloadCatalogue(
            [](bool) {}, [&](const std::vector<EndPointRouter::Case>&) { settled = true; });
        loop.runUntil([&] { return settled; }, std::chrono::seconds(60));
        AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();

        state.PauseTiming();
        std::string bytes;
        auto start = Clock::now();
        bool replied = false;
        service->request(
            std::make_shared<Request>(EndPointRouter::of(EndPointRouter::Case::price, "en"),
                                      HTTPMethod::GET),
            [&](std::shared_ptr<ResponseProtocol> response, std::optional<ServiceError>) {
                if (response) bytes = response->data();
                replied = true;
            });
        loop.runUntil([&] { return replied; }, std::chrono::seconds(60));
        transfer += millisecondsSince(start);
        replyBytes = bytes.size();

        const auto compressed = gzipped(bytes);
        start = Clock::now();
        benchmark::DoNotOptimize(gunzippedSize(compressed));
        decompress += millisecondsSince(start);

        start = Clock::now();
        benchmark::DoNotOptimize(BoundedJson::parse(bytes));
        parse += millisecondsSince(start);

        start = Clock::now();
        auto envelope = PriceDataModel::decode(bytes);
        decode += millisecondsSince(start);

        start = Clock::now();
        AppDependencies::standardStore().update(
            [&](Context& context) {
                CatalogueDownload::replacePrices(context, envelope.value().data.value());
            },
            nullptr);
        write += millisecondsSince(start);
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["transfer_ms"] = transfer / n;
    state.counters["decompress_ms"] = decompress / n;
    state.counters["parse_ms"] = parse / n;
    state.counters["decode_ms"] = decode / n;
    state.counters["write_ms"] = write / n;
    state.counters["reply_kB"] = static_cast<double>(replyBytes) / 1000;
}
BENCHMARK(BM_DownloadCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

long residentKilobytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What a downloaded catalogue of 20,000 prices leaves in memory once the download has
// settled: the heap still in use beyond SQLite's own (held_kB, which should be about
// nothing: the rows are in the store, not in memory), SQLite's memory (its page caches,
// bounded by their size), and the growth of resident memory since before the first download.
void BM_CatalogueHeldInMemory(benchmark::State& state) {
    StandinProcess standin({}, largeCatalogue(20000));
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"United Kingdom", true, true, "en", "£"});
    Log::setSink([](std::string_view) {});
    RunLoop loop;
    auto& defaults = UserDefaults::standard();
    CatalogueDownload download(std::make_shared<Service>(HttpTransport::shared()),
                               std::make_shared<UserSelectedCountry>(defaults),
                               AppDependencies::standardStore(), defaults);
    const auto settle = [&] {
        bool settled = false;
        download.downloadCatalogue(
            [](bool) {}, [&](const std::vector<EndPointRouter::Case>&) { settled = true; });
        loop.runUntil([&] { return settled; }, std::chrono::seconds(120));
        AppDependencies::standardStore().finishQueuedWork(
            [&] { loop.runUntil([] { return true; }); });
    };
    const auto residentBefore = residentKilobytes();
    settle();  // connections, caches and the store's file made once
    const auto heapBefore = static_cast<long>(mallinfo2().uordblks);
    const auto sqliteBefore = sqlite3_memory_used();
    for (auto _ : state)
        settle();
    const auto heapGrowth = static_cast<long>(mallinfo2().uordblks) - heapBefore;
    const auto sqliteGrowth = sqlite3_memory_used() - sqliteBefore;
    state.counters["held_kB"] = static_cast<double>(heapGrowth - sqliteGrowth) / 1024;
    state.counters["sqlite_kB"] = static_cast<double>(sqlite3_memory_used()) / 1024;
    state.counters["rss_growth_kB"] = static_cast<double>(residentKilobytes() - residentBefore);
}
BENCHMARK(BM_CatalogueHeldInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
