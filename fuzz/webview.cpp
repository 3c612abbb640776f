// Any bytes as a local page: the web view shows the page or its fallback page, within its budget,
// and never crashes. Then a scroll and a tap, as a child would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/webview.h"
#include "stage/log.h"
#include "stage/stage.h"

namespace {

struct World {
    World() {
        stage::setLogSink([](stage::LogLevel, std::string_view) {});
        char tmpl[] = "/tmp/glimmer-fuzz-page-XXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        page = tmpl;
        view.attach({0, 0, 400, 300});
    }
    ~World() { std::filesystem::remove(page); }
    std::string page;
    stage::Stage stage{stage::StageConfig{1280, 800}};
    platform::WebView view{stage};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    {
        std::ofstream out(world.page, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    world.view.onLocationChanging = [](const std::string&, bool& cancel) { cancel = true; };
    world.view.load(world.page);
    world.view.setScroll(world.view.maxScroll() / 2);
    world.stage.pointerDown(50, 50);
    world.stage.pointerUp(50, 50);
    world.stage.flushInput();
    return 0;
}
