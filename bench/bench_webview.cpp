// The web view against pages made to stall or exhaust the layout (its fuzz corpus):
//   webview_crafted_load_max  ms for the slowest page of the corpus to end on the screen
//                             (the page or its fallback), median of three loads
//   webview_crafted_rss_peak  MB of peak resident memory of a fresh process loading them all
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"
#include "platform/memory.h"
#include "platform/webview.h"
#include "stage/log.h"
#include "stage/stage.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> corpus() {
    std::vector<fs::path> pages;
    const fs::path dir = fs::path(GLIMMER_ASSETS).parent_path() / "fuzz" / "corpus" / "webview";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) pages.push_back(e.path());
    return pages;
}

void loadMax(const bench::Report& report) {
    stage::setLogSink([](stage::LogLevel, std::string_view) {});
    stage::Stage stage{stage::StageConfig{1280, 800}};
    platform::WebView view{stage};
    view.attach({225, 130, 810, 505});
    double worst = 0;
    for (const auto& page : corpus()) {
        std::vector<double> runs;
        for (int i = 0; i < 3; ++i) runs.push_back(bench::timeMs([&] { view.load(page.string()); }));
        worst = std::max(worst, bench::median(runs));
    }
    stage::setLogSink(nullptr);
    report("webview_crafted_load_max", worst, "ms");
}

int rssChild(int, char**) {
    stage::setLogSink([](stage::LogLevel, std::string_view) {});
    stage::Stage stage{stage::StageConfig{1280, 800}};
    platform::WebView view{stage};
    view.attach({225, 130, 810, 505});
    for (const auto& page : corpus()) view.load(page.string());
    std::printf("%.3f\n", double(platform::peakResidentBytes()) / (1 << 20));
    return 0;
}

void rss(const bench::Report& report) {
    const std::string out = bench::runChild("webview_crafted");
    if (!out.empty()) report("webview_crafted_rss_peak", std::atof(out.c_str()), "MB");
}

const bench::Registration loadReg("webview_crafted_load", loadMax);
const bench::ChildRegistration rssChildReg("webview_crafted", rssChild);
const bench::Registration rssReg("webview_crafted_rss", rss);

}  // namespace
