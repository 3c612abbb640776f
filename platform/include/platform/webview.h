#pragma once
// A small in-game web view for our own bundled pages (the privacy notice).
//
// Pages are laid out by an HTML engine and painted with our own fonts into a bitmap node on the
// stage. It never touches the network: pictures in pages are skipped and http(s) addresses show a
// friendly built-in "needs the internet" page. Anything that cannot be shown (missing file, bytes
// that are not a page, a file over 1 MB) shows a built-in "Page not available" page instead. So
// does a page that would not lay out within the view's fixed budget: too deep, too many tags or
// words, tables too large, style rules too costly to match (measured with the engine's own HTML
// and CSS parsers before layout); cell spans are held to 1000.
//
// The page scrolls by dragging and with the mouse wheel. Tapping a link (down and up on the same
// link without dragging) resolves it against the page address and asks onLocationChanging first;
// if the handler does not cancel, local pages and same-page "#anchors" are followed here, http(s)
// shows the offline page and anything else (mailto:) is left alone: the game decides what to do
// with those.
#include <functional>
#include <memory>
#include <string>

#include "stage/geom.h"

namespace stage {
class Node;
class Stage;
}  // namespace stage

namespace platform {

class WebView {
public:
    explicit WebView(stage::Stage& stage);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    /// Shows the page in a node at `viewport` (stage pixels), on top of the stage's root. Attaching
    /// again moves it (and lays the page out again when the width changed).
    void attach(stage::Rect viewport);
    void detach();
    bool attached() const;

    /// A file:// address or a plain path (relative paths are taken from the working directory);
    /// http(s) addresses get the offline page. Loading always shows something.
    void load(const std::string& address);

    /// Called when the user taps a link, with the resolved absolute address; set `cancel` to stay.
    /// The handler may load, attach or detach this view, but must not destroy it.
    std::function<void(const std::string& url, bool& cancel)> onLocationChanging;

    /// The node showing the page (a stage::Bitmap of the viewport's size).
    stage::Node* node();
    /// The address last loaded, made absolute (file:///..., or the http(s) address as given).
    std::string currentAddress() const;
    /// The page's <title> (the built-in pages have their own).
    std::string title() const;

    /// Vertical scroll offset in page pixels, 0 .. maxScroll().
    double scroll() const;
    double maxScroll() const;
    void setScroll(double y);
    /// Height of the laid-out page (0 before the first layout).
    int contentHeight() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
