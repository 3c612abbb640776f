#pragma once
// A more-games feed on loopback whose eleven tiles are all one picture.
#include <string>

#include "platform/loopback_server.h"

namespace bench {

class PictureFeed {
public:
    /// Serves `picture` for every tile; `ext` is what the tiles' addresses end in.
    PictureFeed(std::string picture, const std::string& ext)
        : picture_(std::move(picture)),
          server_([this](const std::string& path) -> testing_http::Response {
              if (path == "/feed.xml") return {200, feed_, "text/xml"};
              return {200, picture_, "image/png"};
          }) {
        feed_ = "<games>";
        for (int i = 0; i < 11; ++i)
            feed_ += "<game><image>" + server_.base() + "/" + std::to_string(i) + ext +
                     "</image><link>https://games.example/" + std::to_string(i) + "</link></game>";
        feed_ += "</games>";
    }
    std::string url() const { return server_.base() + "/feed.xml"; }

private:
    std::string picture_, feed_;
    testing_http::LoopbackServer server_;  // last: its threads stop before the rest goes
};

}  // namespace bench
