// Cost of saving the whole game record: the durable commit itself, and what the
// game thread pays when the commit runs on the store's worker.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "bench.h"
#include "platform/store.h"

namespace fs = std::filesystem;
using nlohmann::json;

void benchSave(void (*report)(const char* name, double value, const char* unit));

namespace {

// Shaped like the real save: 21 keys, 3x14 rows of frames and 3x14 lists of owned items.
std::vector<std::pair<std::string, json>> record(int i) {
    // i shifts most of the values, so consecutive saves differ; BANDAID_ARRAY and FEED_HEALTH stay
    // the same.
    std::vector<std::pair<std::string, json>> rec;
    for (const char* k : {"TOTAL_MONEY", "PLAYER_XP", "STABLE_HEALTH", "CLEAN_HEALTH", "STABLE_CLEAN",
                          "HORSESHOE_HEALTH", "DOCTOR_HEALTH", "FACIAL_HEALTH", "DAY_NUMBER", "LOTTERY_TICKETS"}) {
        rec.emplace_back(k, 6000 + i);
    }
    for (const char* k : {"count_1", "count_2", "HIGHSCORE", "BEST_DISTANCE", "DIAMONDS", "DAILY_TIME"}) {
        // Adding to 20.0 makes these JSON floating-point numbers, unlike the integers above.
        rec.emplace_back(k, 20.0 + i);
    }
    json deco = json::array(), bought = json::array();
    for (int r = 0; r < 3; ++r) {
        json d = json::array(), b = json::array();
        for (int c = 0; c < 14; ++c) {
            // Cycles through 1 to 4: i = 3 starts the row 4, 1, 2, 3. The row number plays no
            // part, so the three rows are equal.
            d.push_back(1 + (i + c) % 4);
            b.push_back(json::array({1, 2, 3, 1 + (i + c) % 4}));
        }
        deco.push_back(d);
        bought.push_back(b);
    }
    rec.emplace_back("DECO_ARRAY", deco);
    rec.emplace_back("BUYED_ARRAY", bought);
    rec.emplace_back("BANDAID_ARRAY", json::array({0, 1, 0, 0, 0, 0, 0, 0, 0}));
    rec.emplace_back("FEED_HEALTH", json::array({0, 1, 1}));
    rec.emplace_back("FIRST_TIME", i % 2 == 0);
    return rec;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using Sink = std::function<void(const char* name, double value, const char* unit)>;

// Takes its own copy, so sorting leaves the caller's samples in order. The list must not be empty.
// For 200 samples the median is element 100, the upper of the two middle ones.
void reportStats(const Sink& report, const char* median, const char* max, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    report(median, v[v.size() / 2], "ms");
    report(max, v.back(), "ms");
}

void runSave(const Sink& report) {
    // Measure on the disk the game really writes to, not a RAM-backed /tmp.
    const char* where = std::getenv("GLIMMER_BENCH_DIR");
    // An empty variable counts as unset.
    const fs::path parent = where && *where ? fs::path(where) : platform::defaultDataDir();
    std::string tmpl = (parent / "bench-store-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the path is read from tmpl only afterwards. If it
    // fails, nothing is reported.
    if (!mkdtemp(tmpl.data())) return;
    const fs::path dir = tmpl;
    constexpr int kSaves = 200;
    using clock = std::chrono::steady_clock;
    {
        // The block scope lets go of this store before the next one opens the same folder.
        auto store = platform::Store::open(dir, "glimmerpet", platform::Store::Mode::Sync);
        std::vector<double> commit;
        for (int i = 0; i < kSaves; ++i) {
            // Built before the clock starts, so making the JSON is not part of the commit time.
            const auto rec = record(i);
            const auto t0 = clock::now();
            store->setMany(rec);
            commit.push_back(ms(clock::now() - t0));
        }
        reportStats(report, "store_commit_median", "store_commit_max", commit);
    }
    {
        auto store = platform::Store::open(dir, "glimmerpet", platform::Store::Mode::Async);
        std::vector<double> enqueue;
        for (int i = 0; i < kSaves; ++i) {
            const auto rec = record(i);
            const auto t0 = clock::now();
            store->setMany(rec);
            // The sample ends before the occasional flush below, so it holds only what setMany
            // costs the caller.
            enqueue.push_back(ms(clock::now() - t0));
            // Saves come seconds apart in play; let the worker keep up as it would.
            if (i % 10 == 9) store->flush();
        }
        store->flush();
        reportStats(report, "save_enqueue_median", "save_enqueue_max", enqueue);
    }
    // With an error code remove_all does not throw on a file system error; a folder that cannot be
    // deleted is left behind.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// The outer lambda captures nothing because Registration takes a plain function pointer. The inner
// one adapts the Report to the C-string signature of Sink.
const bench::Registration registered("store", [](const bench::Report& r) {
    runSave([&](const char* name, double value, const char* unit) { r(name, value, unit); });
});

}  // namespace

// Same run for callers that have only a function pointer, which converts to Sink.
void benchSave(void (*report)(const char* name, double value, const char* unit)) { runSave(report); }
