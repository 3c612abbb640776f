#pragma once
// Downloads for the screens (the more-games feed and its tiles, the house ad): text and pictures
// over HTTP through the platform's download service, which screens never reach themselves.
// Replies come between ticks, and never once their owner is gone.
#include <functional>
#include <string>
#include <string_view>

#include "stage/events.h"
#include "stage/image.h"

namespace glimmer {

struct Download {
    bool ok = false;    // a 2xx answer, read whole and within its size limit
    long status = 0;    // the HTTP status, 0 when none arrived
    std::string body;   // empty unless ok (and for pictures)
    std::string error;  // why it failed, for the log
};

/// Whether the game has a download service at all.
bool downloadsAvailable();
/// Fetches a text within the text size limit.
void fetchText(stage::Object& owner, const std::string& url, std::function<void(Download)> done);
/// Fetches a picture, decoded off the game thread and shrunk to fit a square `fitSide` wide
/// (0: as it is); `ok` only for a PNG or JPEG within the picture limits.
void fetchPicture(stage::Object& owner, const std::string& url, int fitSide,
                  std::function<void(Download, stage::Image)> done);
/// Whether `url` is one the game may fetch or open as a web page (http or https with a host).
bool isWebAddress(std::string_view url);

}  // namespace glimmer
