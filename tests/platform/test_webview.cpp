/*
 * Drives a WebView on a real 1280x800 stage and checks what it shows through its title, address,
 * scroll position, bitmap pixels and captured warnings. The fixture gives each test its own page
 * folder and an empty warning log. A typical test writes an HTML file, loads it, attaches the view
 * to a rectangle, sends pointer input in stage coordinates and then reads the view back. Load and
 * attach are used in either order. The later tests feed in hostile and merely odd pages: the first
 * kind must end in the fallback page with one warning, the second must keep its own title.
 */
#include "platform/webview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "stage/content.h"
#include "stage/log.h"
#include "stage/render.h"
#include "stage/stage.h"

namespace fs = std::filesystem;

namespace {

// Shared by the log sink and the tests. Tests that count warnings over several loads clear it
// before each load, so that a count belongs to one page.
std::vector<std::string> gLog;
void captureLog(stage::LogLevel lvl, std::string_view msg) {
    // The message arrives as a view, so the vector stores its own copy. Levels below Warn are
    // dropped, which lets a test demand an empty log without caring about routine messages.
    if (lvl >= stage::LogLevel::Warn) gLog.emplace_back(msg);
}

// The top byte is alpha, as the stage pixels below show: a fill of 0x00FF00 reads back as
// 0xFF00FF00. The fallback page is checked against this same colour.
constexpr std::uint32_t kPaper = 0xFFFFF6E3;  // the privacy page background

// GoogleTest builds a new fixture for each test, so scroll position, handlers and stage contents
// never carry over. The stage and view are constructed before SetUp and destroyed after TearDown,
// so the log sink covers neither.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Tests within one process run in turn and can reuse the name, because TearDown
        // removes the folder.
        dir_ = fs::temp_directory_path() / ("glimmer_webview_" + std::to_string(::getpid()));
        // Creates the parent folder too. The extra "pages" level must exist before write() puts a
        // file there, as an ofstream creates no folders, and it gives "../up.html" a level to
        // climb.
        fs::create_directories(dir_ / "pages");
        gLog.clear();
        stage::setLogSink(captureLog);
    }
    void TearDown() override {
        stage::setLogSink(nullptr);
        fs::remove_all(dir_);
    }

    std::string write(const std::string& name, const std::string& bytes) {
        auto p = dir_ / name;
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the path is returned. An existing file of that name is replaced, which lets loops
        // reuse one name. Binary mode keeps garbage bytes unchanged.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string uri(const std::string& name) const { return "file://" + (dir_ / name).string(); }

    const stage::Image& image() {
        // The node is asked for its bitmap on every call, so tests call this again after a load or
        // scroll instead of holding on to an earlier reference.
        auto* bmp = dynamic_cast<stage::Bitmap*>(view_.node());
        EXPECT_NE(bmp, nullptr);
        EXPECT_TRUE(bmp->image());
        return *bmp->image();
    }
    void tap(double x, double y) {
        stage_.pointerDown(x, y);
        stage_.pointerUp(x, y);
        // Flushing comes last, so that the press and release have been delivered before the caller
        // looks at the view.
        stage_.flushInput();
    }
    void drag(double x, double y0, double y1) {
        stage_.pointerDown(x, y0);
        // Four even steps, the last exactly on y1, so the release adds no further distance. From
        // 350 to 200 the moves are at 312.5, 275, 237.5 and 200.
        for (int i = 1; i <= 4; ++i) stage_.pointerMove(x, y0 + (y1 - y0) * i / 4);
        stage_.pointerUp(x, y1);
        stage_.flushInput();
    }

    fs::path dir_;
    stage::Stage stage_{stage::StageConfig{1280, 800}};
    // Must stay declared after stage_, which its constructor takes. Members are destroyed in
    // reverse order, so the view goes before the stage it was given.
    platform::WebView view_{stage_};
};

TEST_F(WebViewTest, BundledPrivacyPageRendersIntoTheViewport) {
    view_.load(std::string(GLIMMER_ASSETS) + "/web/privacy.html");
    view_.attach({100, 50, 600, 400});
    ASSERT_TRUE(view_.attached());
    EXPECT_EQ(view_.title(), "Glimmer Pet Privacy");
    // rfind with position 0 can match only at the start, which makes this a prefix test: a plain
    // path given to load() comes back as a file address.
    EXPECT_EQ(view_.currentAddress().rfind("file:///", 0), 0u) << view_.currentAddress();
    EXPECT_TRUE(gLog.empty());

    const stage::Image& img = image();
    ASSERT_EQ(img.width, 600);
    ASSERT_EQ(img.height, 400);
    std::size_t paper = img.count(kPaper);
    // The view has 600 * 400 = 240000 pixels, so more than 120000 must be background. The next
    // check wants over 2000 others, which a blank page would fail.
    EXPECT_GT(paper, img.pixels.size() / 2) << "the warm background fills the view";
    EXPECT_GT(img.pixels.size() - paper, 2000u) << "there is text on it";
    EXPECT_GT(view_.contentHeight(), 400) << "the notice is longer than the panel and scrolls";

    // On the stage the page sits at the viewport, above what was there before.
    auto under = stage::make<stage::Shape>();
    under->beginFill(0x00FF00);
    under->drawRect(0, 0, 1280, 800);
    // Index 0 puts the green shape beneath the page that is already on the stage. The second
    // attach, made without a detach, must leave the page on top and at the same rectangle.
    stage_.root().addChildAt(under, 0);
    view_.attach({100, 50, 600, 400});
    stage::Renderer r(1280, 800);
    const stage::Image& fb = r.render(stage_);
    // The viewport covers x 100 to 699 and y 50 to 449. The first and last points lie just outside
    // it and must be green; the two between lie just inside opposite corners, within the page's
    // empty margin.
    EXPECT_EQ(fb.at(99, 60), 0xFF00FF00u);
    EXPECT_EQ(fb.at(105, 55), kPaper);
    EXPECT_EQ(fb.at(695, 445), kPaper);
    EXPECT_EQ(fb.at(701, 451), 0xFF00FF00u);

    view_.detach();
    EXPECT_FALSE(view_.attached());
    // Detaching takes the node out of the stage tree, but the view still holds it and can be asked
    // for it.
    EXPECT_EQ(view_.node()->parent(), nullptr);
}

// A page whose whole first 100 pixels are one link, so a tap at (50, 50) hits it.
std::string linkPage(const std::string& title, const std::string& href) {
    // The zero body margin puts the link exactly at the page's top left, and display:block
    // stretches it over the full width. The 2000px gap makes the page scrollable and places the
    // "far" target close to its end.
    return "<html><head><title>" + title +
           "</title></head><body style='margin:0'><a href='" + href +
           "' style='display:block;height:100px;background:#00FF00'>go</a>"
           "<p id='far' style='margin-top:2000px'>far below</p></body></html>";
}

TEST_F(WebViewTest, TappingALinkAsksWithTheResolvedAddressAndCancelKeepsThePage) {
    // Each link is resolved against pages/page.html. A relative path stays in that folder or
    // climbs out of it, a leading slash replaces the whole path, and an address with its own
    // scheme passes through unchanged. Escapes, query and fragment must survive as written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"next.html", uri("pages/next.html")},
        {"../up.html", uri("up.html")},
        {"sub/a%20b.html?x=1#top", uri("pages/sub/a%20b.html?x=1#top")},
        {"/abs/page.html", "file:///abs/page.html"},
        {"https://glimmerpet.example/privacy", "https://glimmerpet.example/privacy"},
        {"mailto:privacy@glimmerpet.example", "mailto:privacy@glimmerpet.example"},
    };
    std::vector<std::string> asked;
    view_.onLocationChanging = [&](const std::string& url, bool& cancel) {
        asked.push_back(url);
        // The handler answers through this reference; setting it keeps the current page in place.
        cancel = true;
    };
    // The view is away from the stage's origin on purpose: a tap at stage (250, 150) is page point
    // (50, 50), so the link is hit only if the viewport offset is subtracted.
    view_.attach({200, 100, 500, 300});
    for (const auto& [href, want] : cases) {
        SCOPED_TRACE(href);
        asked.clear();
        // The same file is rewritten for each case, so load() has to read it afresh although the
        // address is the same. As the log of questions was cleared before this, exactly one entry
        // also shows that load() itself does not ask.
        view_.load(write("pages/page.html", linkPage("Start", href)));
        std::string before = view_.currentAddress();
        tap(250, 150);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], want);
        EXPECT_EQ(view_.currentAddress(), before);
        EXPECT_EQ(view_.title(), "Start");
    }
}

TEST_F(WebViewTest, OnlyACleanTapOnTheSameLinkFollowsIt) {
    int asked = 0;
    // Cancel is left alone, so a link that was wrongly followed would show twice: in the count and
    // in a changed title.
    view_.onLocationChanging = [&](const std::string&, bool&) { ++asked; };
    view_.attach({0, 0, 500, 300});
    view_.load(write("pages/page.html", linkPage("Start", "next.html")));

    // Moves the finger up by 40, which scrolls the page by as much. The press at y 50 that follows
    // then lands at page y 90, still on the link, which ends at 100.
    drag(50, 50, 10);  // a drag that starts on the link scrolls instead
    stage_.pointerDown(50, 50);
    stage_.pointerUp(50, 200);  // released off the link
    stage_.flushInput();
    tap(50, 250);  // not a link
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(view_.title(), "Start");
}

TEST_F(WebViewTest, UncancelledLinksAreFollowed) {
    // No handler is set in this test, so it also covers the default: with nobody to cancel, the
    // link is followed. The target has to exist before the tap.
    write("pages/next.html", "<title>Next</title><p>hello</p>");
    view_.attach({0, 0, 500, 300});

    view_.load(write("pages/page.html", linkPage("Start", "next.html")));
    tap(50, 50);
    EXPECT_EQ(view_.title(), "Next");
    EXPECT_EQ(view_.currentAddress(), uri("pages/next.html"));

    // Web addresses are never fetched: the offline page stands in.
    view_.load(write("pages/page.html", linkPage("Start", "https://glimmerpet.example/privacy")));
    tap(50, 50);
    EXPECT_EQ(view_.title(), "Needs the internet");
    // The address is the one asked for, not that of the page shown in its place.
    EXPECT_EQ(view_.currentAddress(), "https://glimmerpet.example/privacy");

    // Mail links are the game's business: the page stays.
    view_.load(write("pages/page.html", linkPage("Start", "mailto:privacy@glimmerpet.example")));
    tap(50, 50);
    EXPECT_EQ(view_.title(), "Start");

    // A same-page anchor scrolls to its target.
    view_.load(write("pages/page.html", linkPage("Start", "#far")));
    tap(50, 50);
    EXPECT_EQ(view_.title(), "Start");
    // The target lies less than one 300px view from the end, so it cannot reach the top and the
    // scroll stops at its limit. The check after this one rules out both values being 0.
    EXPECT_EQ(view_.scroll(), view_.maxScroll()) << "the target is near the end";
    EXPECT_GT(view_.scroll(), 0);
}

TEST_F(WebViewTest, DraggingScrollsTheVisibleSliceAndIsClamped) {
    // Ten 100px bands, each its own colour: what is on the top row tells the scroll position.
    std::string page = "<title>Bands</title><body style='margin:0'>";
    for (int i = 0; i < 10; ++i) {
        char c[8];
        // The band's number is coded in the red byte as i * 20. Band 7 gives 140, so "8C" and the
        // colour #8C0080; the largest, 180, still fits two hex digits.
        std::snprintf(c, sizeof c, "%02X", i * 20);
        page += std::string("<div style='height:100px;background:#") + c + "0080'></div>";
    }
    view_.load(write("bands.html", page + "</body>"));
    view_.attach({100, 100, 400, 300});
    ASSERT_EQ(view_.contentHeight(), 1000);
    ASSERT_EQ(view_.maxScroll(), 700);
    // Undoes that coding on the bitmap's first row: red 0x8C is 140, and 140 / 20 is band 7. The
    // coordinates are those of the bitmap, not of the stage.
    auto bandAtTop = [&] { return int((image().at(10, 0) >> 16) & 0xFF) / 20; };
    EXPECT_EQ(bandAtTop(), 0);

    drag(300, 350, 200);  // finger up by 150: content moves up by 150
    EXPECT_EQ(view_.scroll(), 150);
    EXPECT_EQ(bandAtTop(), 1);
    EXPECT_EQ(image().height, 300) << "the bitmap stays the viewport's size";

    // Five pixels of travel is below the distance at which a press becomes a drag, so the position
    // must not change at all.
    drag(300, 380, 380 - 5);  // a wobble is not a drag
    EXPECT_EQ(view_.scroll(), 150);

    // Each drag asks for 280 more: 150, 430, then 710 cut to the limit of 700. The third pushes
    // against the limit and must change nothing.
    drag(300, 390, 110);  // the drag may leave the view: it keeps scrolling
    drag(300, 390, 110);
    drag(300, 390, 110);
    EXPECT_EQ(view_.scroll(), 700);
    EXPECT_EQ(bandAtTop(), 7);
    EXPECT_EQ(image().at(10, 299) >> 16 & 0xFF, 9u * 20) << "the last band ends the view";

    // The way back goes 700, 420, 140 and then 0, where the last drag is cut short.
    drag(300, 110, 390);
    drag(300, 110, 390);
    drag(300, 110, 390);
    EXPECT_EQ(view_.scroll(), 0);

    view_.detach();
    drag(300, 350, 200);
    EXPECT_EQ(view_.scroll(), 0) << "a detached view ignores the pointer";
}

TEST_F(WebViewTest, TheMouseWheelScrollsThePageUnderThePointer) {
    std::string page = "<title>Tall</title><body style='margin:0'><div style='height:2000px'></div></body>";
    view_.load(write("tall.html", page));
    view_.attach({100, 100, 400, 300});
    // The 2000px block less the 300px view leaves 1700 to scroll.
    ASSERT_EQ(view_.maxScroll(), 1700);
    auto wheel = [&](double x, double y, double notches) {
        stage_.pointerWheel(x, y, notches);
        stage_.flushInput();
    };
    wheel(300, 250, 2);
    double two = view_.scroll();
    EXPECT_GT(two, 0) << "turning towards the user moves down the page";
    wheel(300, 250, -1);
    // The distance per notch is left open; only proportions are tested. Two notches down and one
    // up must leave half the distance, which holds only while neither end of the page is reached.
    EXPECT_DOUBLE_EQ(view_.scroll(), two / 2) << "every notch moves the same way";
    wheel(50, 50, 5);
    EXPECT_DOUBLE_EQ(view_.scroll(), two / 2) << "a wheel beside the page leaves it alone";
    // A thousand notches overshoot in both directions, so these check that the wheel stops exactly
    // at either end.
    wheel(300, 250, 1000);
    EXPECT_EQ(view_.scroll(), 1700);
    wheel(300, 250, -1000);
    EXPECT_EQ(view_.scroll(), 0);
}

TEST_F(WebViewTest, UnshowablePagesGetTheFallbackPage) {
    // The fixed seed produces the same garbage bytes in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = char(rng());
    std::string deep;
    // HTML ignores the slash on a div, so these tags open 100000 levels and close none.
    for (int i = 0; i < 100000; ++i) deep += "<div/>";
    // 1100000 letters is past a megabyte even by the count of 1048576. The page has a valid title,
    // so seeing the fallback title proves that it was turned down.
    std::string huge = "<title>Big</title>" + std::string(1100000, 'a');
    std::string tables;  // each level lays its cells out several times over
    for (int i = 0; i < 30; ++i) tables += "<table><tr><td>";

    // The files are written while this list is being built, so all of them exist before the first
    // load.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing", (dir_ / "nope.html").string()},
        {"missing, as a file address", uri("nope.html")},
        {"garbage bytes", write("garbage.html", garbage)},
        {"empty", write("empty.html", "")},
        {"over a megabyte", write("huge.html", huge)},
        {"nested too deeply", write("deep.html", deep)},
        {"tables nested too deeply", write("tables.html", tables)},
        {"a folder", dir_.string()},
        {"bad file address", "file://%zz/x"},
        {"not a page scheme", "javascript:alert(1)"},
    };
    view_.attach({0, 0, 400, 300});
    for (const auto& [what, address] : cases) {
        SCOPED_TRACE(what);
        gLog.clear();
        view_.load(address);
        EXPECT_EQ(view_.title(), "Page not available");
        // Exactly one warning per page: a failure must be reported, and not repeated at each stage
        // of loading.
        EXPECT_EQ(gLog.size(), 1u);
        const stage::Image& img = image();
        EXPECT_GT(img.count(kPaper), img.pixels.size() / 2);
        // Together with the line above, this tells the real fallback page from an empty one:
        // mostly background, but with something drawn on it.
        EXPECT_LT(img.count(kPaper), img.pixels.size());
    }

    view_.load("http://glimmerpet.example/");
    EXPECT_EQ(view_.title(), "Needs the internet");
    EXPECT_EQ(view_.currentAddress(), "http://glimmerpet.example/");
}

TEST_F(WebViewTest, OddButValidPagesStillRender) {
    std::string nested;
    // Three tables and 150 divs deep is the accepted side of the nesting limits; the previous test
    // has 30 tables and 100000 divs on the other.
    for (int i = 0; i < 3; ++i) nested += "<table><tr><td><div style='float:left'>";
    for (int i = 0; i < 150; ++i) nested += "<div>";
    const std::vector<std::string> pages = {
        "<title>T</title><p style='font-size:99999999px;width:-5px;margin:1e9px'>big</p>",
        "<title>T</title><img src='http://example.com/x.png' width=100 height=100><p>pic",
        "<title>T</title><style>@import url(http://example.com/a.css); p{color:</style><p><b><i>un<u>closed",
        "<title>T</title><ul><li>one<li>two<ol><li>three</ol></ul><pre>\ttab</pre>" + nested + "deep",
        "<title>T</title><p style='text-transform:uppercase;overflow:hidden;height:10px'>\xC3\xA9t\xC3\xA9 "
        "<span style='border:3px solid red;border-radius:9px'>frame</span></p>",
    };
    view_.attach({0, 0, 300, 200});
    for (const auto& p : pages) {
        SCOPED_TRACE(p.substr(0, 60));
        // These pages mix absurd sizes, remote images and imports, unclosed tags, a declaration
        // cut off by the end of its sheet, and two-byte UTF-8 letters under an uppercase
        // transform.
        view_.load(write("odd.html", p));
        EXPECT_EQ(view_.title(), "T");
        // Far beyond any page height, so the scroll must be limited at both ends whatever size the
        // layout arrived at.
        view_.setScroll(1e12);
        view_.setScroll(-1e12);
        EXPECT_EQ(view_.scroll(), 0);
    }
}

}  // namespace

namespace {

// Pages made to stall or exhaust the layout (they are the web view's fuzz corpus too): each ends
// with the fallback page or with the page itself, never with a frozen or dead game.
TEST_F(WebViewTest, CraftedPagesEndWithTheFallbackOrARenderedPage) {
    const fs::path corpus = fs::path(GLIMMER_SOURCE) / "fuzz" / "corpus" / "webview";
    const std::vector<std::pair<std::string, bool>> cases = {  // file, rendered (else the fallback)
        {"descendant-selector-28.html", false}, {"descendant-selector-100.html", false},
        {"span-div-150.html", false},           {"span-div-5000.html", false},
        {"span-div-20000.html", false},
        {"colspan-max.html", true},             {"rowspan-colspan-odd.html", true},
        {"sibling-selector.html", false},       {"plain.html", true},
        {"fuzzed-junk-selector-part.html", false}, {"fuzzed-long-page-split.html", false},
        {"split-string-oom.html", false},       {"unclosed-style-child-combinators.html", false},
        {"style-comment-left-open.html", false}, {"style-stray-braces.html", false},
        {"style-media-nested.html", false},     {"style-declarations-copied.html", false},
        {"style-shorthand-copied.html", false}, {"style-long-border-copied.html", false},
        {"tag-attributes-long.html", false},     {"floats-many.html", false},
        {"fonts-taking-turns.html", false},      {"nth-child-long-list.html", false},
    };
    view_.attach({0, 0, 400, 300});
    for (const auto& [file, rendered] : cases) {
        SCOPED_TRACE(file);
        // A missing file would also give the fallback page and one warning, so without this stop a
        // lost corpus file would pass as a page that was rejected.
        ASSERT_TRUE(fs::exists(corpus / file));
        gLog.clear();
        view_.load((corpus / file).string());
        EXPECT_EQ(view_.title(), rendered ? "T" : "Page not available");
        // The condition in the message matters when a warning was expected and none came: the log
        // is empty then and has no first entry to print.
        EXPECT_EQ(gLog.size(), rendered ? 0u : 1u) << (gLog.empty() ? "" : gLog[0]);
        EXPECT_GT(view_.contentHeight(), 0);
        view_.setScroll(1e9);
        view_.setScroll(0);
    }
    // Too big to keep as seeds: 200,000 comments, each cut shifting the rest of the sheet (seconds,
    // before); 4,000 selectors of 31 parts each (a second and 130 MB of parsed selectors, before);
    // 60 tags of 2,800 attributes each, every one compared with those before it (seconds, before);
    // a word of 900,000 letters (100 MB while it is measured, before); 900,000 spaces kept by <pre>,
    // each a box of its own (5 s and 300 MB, before).
    std::string comments = "<title>T</title><style>", selectors = comments, attributes = "<title>T</title>";
    // This comes to 800000 bytes. All five generated pages stay under a million, less than the
    // page in the size test, so it is their structure that is tried here. The selectors string
    // copied only the opening tags, as its copy was made before this loop.
    for (int i = 0; i < 200000; ++i) comments += "/**/";
    for (int i = 0; i < 4000; ++i) {
        selectors += i ? "," : "";
        // Builds ".k0 .k1 ... .k30" with a space after each part but the last. With the comma in
        // front of all but the first selector, the sheet is one rule with 4000 long descendant
        // selectors.
        for (int j = 0; j < 31; ++j) selectors += ".k" + std::to_string(j) + (j < 30 ? " " : "");
    }
    for (int i = 0; i < 60; ++i) {
        attributes += "<p";
        for (int j = 0; j < 2800; ++j) attributes += " a" + std::to_string(j);
        attributes += ">x</p>";
    }
    const std::string word = "<title>T</title><p>" + std::string(900000, 'x');
    const std::string spaces = "<title>T</title><pre>" + std::string(900000, ' ') + "</pre>";
    for (const auto& page :
         {comments + "</style><p>x", selectors + "{ color: red }</style><p>x", attributes, word, spaces}) {
        gLog.clear();
        view_.load(write("sheet.html", page));
        EXPECT_EQ(view_.title(), "Page not available");
        EXPECT_EQ(gLog.size(), 1u);
    }
}

// The same pages a little gentler still render: the budget is for pathological pages only.
TEST_F(WebViewTest, LongSelectorsAndWideTablesWithinReasonRender) {
    std::string selector = "<title>T</title><style>p div div div div { color: red } ul li ~ li { color: blue }</style>";
    // Twelve nested divs and no p above them: the first selector finds many ways to match its div
    // parts but never its first part.
    for (int i = 0; i < 12; ++i) selector += "<div>";
    std::string table = "<title>T</title><table>";
    for (int r = 0; r < 40; ++r) table += "<tr><td colspan=30>row</td><td rowspan=2>x</td></tr>";
    std::string spans = "<title>T</title>";
    for (int i = 0; i < 40; ++i) spans += "<span><div></span>";
    // A big but ordinary sheet: comments, a comma list, @media inside @media, a sheet left open in a
    // comment after its rules, a rule on every element, and a few hundred elements under it all;
    // then signs and quotes in text and attributes, a few hundred floats, thirty font sizes and a
    // list of a hundred striped by :nth-child.
    std::string sheet = "<title>T</title><style>/* colours */ h1, h2, h3, h4, h5, h6, p, li, td, th { color: #5A3A1E }"
                        "@media screen { @media (min-width: 100px) { p { margin: 2px } } }"
                        "* { font-family: sans-serif; line-height: 1.2 }";
    // Sixty rules with two selectors each, mixing child, sibling and descendant steps, every one
    // preceded by a comment.
    for (int i = 0; i < 60; ++i) {
        sheet += "/* rule " + std::to_string(i) + " */ .c" + std::to_string(i) + " > p + span ~ b, div .c" +
                 std::to_string(i) + " { color: red; margin: 1px 2px; padding: 0; border: 1px solid blue }";
    }
    // The unclosed comment ends with its sheet and must not swallow the page after it.
    sheet += "</style><style>b { color: green } /* never closed</style>";
    // The remainder keeps the class names within c0 to c59, the ones that have rules; divs 60 to
    // 99 use c0 to c39 again.
    for (int i = 0; i < 100; ++i) sheet += "<div class='c" + std::to_string(i % 60) + "'><p>x <b>y</b></p></div>";
    sheet += "<p>1 < 2 <img alt='a > b, c < d' title=\"it's\" src=x.png width=9 height=9/> and 3 > 2</p>";
    sheet += "<div>";
    for (int i = 0; i < 200; ++i) sheet += "<span style='float:" + std::string(i % 2 ? "left" : "right") + "'>f</span>";
    sheet += "</div><div>";
    // Sizes run from 10 to 39 px and start over, so each element needs a different font size from
    // the one before it.
    for (int i = 0; i < 400; ++i) sheet += "<i style='font-size:" + std::to_string(10 + i % 30) + "px'>s</i>";
    sheet += "</div>";
    sheet += "<style>li:nth-child(odd), li:last-child, a:hover { color: blue }</style><ul>";
    for (int i = 0; i < 100; ++i) sheet += "<li>item</li>";
    sheet += "</ul>";
    view_.attach({0, 0, 400, 300});
    for (const auto& page : {selector, table + "</table>", spans, sheet}) {
        SCOPED_TRACE(page.substr(0, 80));
        gLog.clear();
        view_.load(write("gentle.html", page));
        EXPECT_EQ(view_.title(), "T");
        // GoogleTest evaluates the streamed message only when the check fails, and then the log
        // has a first entry to print.
        EXPECT_TRUE(gLog.empty()) << gLog[0];
    }
}

}  // namespace
