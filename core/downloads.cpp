/*
 * Passes a screen's request to the platform's download service under the owner's alive token, and
 * repacks the reply as the Download that screens know.
 */
#include "core/downloads.h"

#include "core/services.h"
#include "platform/http.h"

namespace glimmer {

namespace {
// The reply is taken by value so that its body and error text can be moved on, not copied.
Download fromReply(platform::HttpReply r) {
    return {.ok = r.ok, .status = r.status, .body = std::move(r.body), .error = std::move(r.error)};
}
}  // namespace

bool downloadsAvailable() { return services().http != nullptr; }

void fetchText(stage::Object& owner, const std::string& url, std::function<void(Download)> done) {
    platform::Http* http = services().http;
    // Without a service `done` is dropped uncalled, so a screen that waits for an answer has to
    // ask downloadsAvailable() first.
    if (!http) return;
    http->get(owner.aliveToken(), url, http->limits().textBytes,
              [fn = std::move(done)](platform::HttpReply r) { fn(fromReply(std::move(r))); });
}

void fetchPicture(stage::Object& owner, const std::string& url, int fitSide,
                  std::function<void(Download, stage::Image)> done) {
    platform::Http* http = services().http;
    if (!http) return;
    http->getPicture(owner.aliveToken(), url, fitSide, [fn = std::move(done)](platform::HttpReply r, stage::Image img) {
        fn(fromReply(std::move(r)), std::move(img));
    });
}

bool isWebAddress(std::string_view url) { return platform::isFetchableUrl(url); }

}  // namespace glimmer
