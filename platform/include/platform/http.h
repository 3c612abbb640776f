#pragma once
// Fetching text and pictures over HTTP (the more-games feed, the house ad and their pictures).
// Transfers run on one worker thread; their replies wait there until the game thread collects
// them with deliver(), between ticks, so no game code ever runs off the game thread. A reply
// whose owner is gone by then is dropped unread.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "stage/image.h"

namespace platform {

class Settings;

struct HttpLimits {
    double connectSeconds = 5;
    double requestSeconds = 10;  // the whole transfer, redirects included
    std::size_t textBytes = 1 << 20;
    std::size_t pictureBytes = 4 << 20;
    int pictureSide = 4096;  // widest and tallest picture decoded, in pixels
    int pictureScans = 100;  // a JPEG drawn in more passes is refused
    double pictureSeconds = 2;  // a decode running longer is abandoned
    int redirects = 3;

    /// The limits with any of `http_connect_seconds`, `http_request_seconds`, `http_text_bytes`,
    /// `http_picture_bytes`, `http_picture_side` and `http_redirects` overriding them; a value
    /// outside its range (see addSettings) is logged once and the built-in limit kept.
    static HttpLimits fromSettings(const Settings& s);
    /// Declares those settings as number settings with the built-in limits and their ranges.
    static void addSettings(Settings& s);
};

struct HttpReply {
    bool ok = false;    // a 2xx answer, read whole and within its size limit
    long status = 0;    // the HTTP status, 0 when none arrived
    std::string body;   // empty unless ok
    std::string error;  // why it failed, for the log
};

/// Whether the game may fetch `url`: http or https (any case) with a host, and nothing but
/// printable ASCII.
bool isFetchableUrl(std::string_view url);

class Http {
public:
    using Done = std::function<void(HttpReply)>;
    /// A picture fetched and decoded: `ok` only for a PNG or JPEG within the picture limits (the
    /// body is not kept).
    using PictureDone = std::function<void(HttpReply, stage::Image)>;

    explicit Http(HttpLimits limits = {});
    /// Stops the worker; transfers still running are abandoned and their replies dropped, and a
    /// picture being decoded is abandoned at its next row: this returns at once whatever the
    /// downloads are doing.
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts a GET of `url` for `owner` (an object's alive token). At most `maxBytes` of body
    /// are accepted; a longer one fails. Redirects stay on the first address's scheme.
    /// A refused address fails at the next deliver(), like any other failure.
    void get(std::weak_ptr<void> owner, const std::string& url, std::size_t maxBytes, Done done);
    /// Starts a GET of a picture within the picture limits. It is decoded on the worker, so even
    /// the largest picture allowed costs the game thread nothing, and shrunk there to fit a
    /// square `fitSide` wide (0: as it is), so only what is shown is kept.
    void getPicture(std::weak_ptr<void> owner, const std::string& url, int fitSide, PictureDone done);
    /// Runs the callbacks of the replies that have arrived, in the order they arrived.
    void deliver();
    /// Transfers started and not yet delivered (or dropped).
    std::size_t pending() const;
    const HttpLimits& limits() const { return limits_; }
    /// Whether a picture is being decoded on the worker right now.
    bool decoding() const;

private:
    struct Worker;
    struct Job;
    void start(std::unique_ptr<Job> job);
    HttpLimits limits_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace platform
