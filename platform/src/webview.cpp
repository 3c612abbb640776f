// The web view: litehtml lays pages out, our PagePainter draws them with Cairo and Pango into the
// pixels of a stage bitmap. Only the visible slice of the page is painted, again on every scroll,
// so the bitmap is always exactly the viewport and needs no mask.
#include "platform/webview.h"

#include <cairo.h>
#include <glib.h>
#include <gumbo.h>
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "stage/content.h"
#include "stage/log.h"
#include "stage/stage.h"

namespace platform {
namespace {

// Pages are ours and small; anything bigger is not a page we ship.
constexpr std::size_t kMaxPageBytes = 1 << 20;
// litehtml lays out and paints recursively, so a page nested deeper than this could exhaust the
// stack. Real pages stay far below it.
constexpr int kMaxNesting = 200;
// Boxes sized to fit their content (tables, cells, floats, inline blocks) are laid out several
// times each, so the cost grows exponentially with how many of them sit inside one another.
constexpr int kMaxFittedNesting = 10;
// Each float is placed against the floats before it, so their cost grows with the square of their
// number (9,000 floats: 8 seconds). Real pages have a handful.
constexpr double kMaxFloats = 1000;
// Every font a page uses is looked up and loaded, and drawing with more fonts than the font caches
// hold loads them again word by word (400 sizes taking turns: six seconds). Real pages use a dozen.
constexpr int kMaxFonts = 50;
// A press that moves further than this is a drag, not a tap (children's taps wobble).
constexpr double kTapSlop = 10;
// Page pixels one notch of the mouse wheel scrolls: about three lines of the notice.
constexpr double kWheelStep = 72;

// The bitmap is the viewport's size; no screen needs more than this.
constexpr int kMaxViewSide = 8192;

// familyList appends this family to every font list, followed by sans, so text whose own fonts are
// missing lands here first.
constexpr const char* kDefaultFont = "Comic Neue";
// In pixels. The engine asks for it through get_default_font_size.
constexpr int kDefaultFontSize = 20;

// The engine ships no browser defaults; these are the ones our pages rely on.
constexpr const char* kBaseStyles = R"css(
html { display: block; }
head, style, script, title, meta, link, base, template, noscript { display: none; }
body { display: block; margin: 8px; }
address, article, aside, blockquote, center, dd, details, dir, div, dl, dt, fieldset, figcaption,
figure, footer, form, header, hgroup, hr, main, menu, nav, ol, p, pre, section, summary, ul
  { display: block; }
li { display: list-item; }
h1 { display: block; font-size: 2em; font-weight: bold; margin: 0.67em 0; }
h2 { display: block; font-size: 1.5em; font-weight: bold; margin: 0.83em 0; }
h3 { display: block; font-size: 1.17em; font-weight: bold; margin: 1em 0; }
h4 { display: block; font-weight: bold; margin: 1.33em 0; }
h5 { display: block; font-size: 0.83em; font-weight: bold; margin: 1.67em 0; }
h6 { display: block; font-size: 0.67em; font-weight: bold; margin: 2.33em 0; }
p, dl, pre { margin: 1em 0; }
blockquote, figure { margin: 1em 40px; }
dd { margin-left: 40px; }
ul, ol, menu, dir { margin: 1em 0; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul { list-style-type: circle; }
ul ul, ol ol, ul ol, ol ul { margin-top: 0; margin-bottom: 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
hr { border-style: inset; border-width: 1px; margin: 0.5em auto; }
center { text-align: center; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
img { display: inline-block; }
br { display: block; }
)css";

// The three strings go into the markup unescaped, so they must already be valid HTML text.
std::string builtInPage(const char* title, const char* heading, const char* line) {
    return std::string(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>)") + title +
           R"(</title><style>
html { background: #FFF6E3; }
body { color: #5A3A1E; font-family: "Comic Neue", sans-serif; font-size: 28px; margin: 32px;
       text-align: center; }
h1 { font-size: 40px; color: #C0612B; }
</style></head><body><h1>)" +
           heading + "</h1><p>" + line + "</p></body></html>";
}

// Built on the first call and kept for the life of the program, so the reference stays valid. load
// copies the page when it uses it.
const std::string& unavailablePage() {
    static const std::string page =
        builtInPage("Page not available", "Oops!", "This page is not here right now.");
    return page;
}

const std::string& offlinePage() {
    static const std::string page = builtInPage(
        "Needs the internet", "This page lives on the internet",
        "It can only be opened in the browser, with a grown-up.");
    return page;
}

// Changes ASCII letters only. The bytes of longer UTF-8 characters pass through as they are, and
// the length stays the same.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(g_ascii_tolower(c));
    return out;
}

/// Scheme of an address in lower case, empty for a plain path.
std::string schemeOf(const std::string& address) {
    const char* s = g_uri_peek_scheme(address.c_str());  // interned, lower case
    return s ? s : "";
}

// Without a '#', find returns npos and substr gives back the whole string.
std::string withoutFragment(const std::string& url) { return url.substr(0, url.find('#')); }

// Returns the part after the first '#', with percent escapes decoded: "a.html#part%201" gives
// "part 1". It is empty when there is no '#' or when the escapes cannot be decoded.
std::string fragmentOf(const std::string& url) {
    auto hash = url.find('#');
    if (hash == std::string::npos) return {};
    char* un = g_uri_unescape_string(url.c_str() + hash + 1, nullptr);
    std::string out = un ? un : "";
    g_free(un);
    return out;
}

/// Resolves a link against the page address (RFC 3986); empty when either is not a URL.
std::string resolveUrl(const std::string& base, const std::string& ref) {
    // The ENCODED flag keeps percent escapes as written, so a '%23' in a path is not turned into a
    // '#' that fragmentOf would then split on.
    GError* err = nullptr;
    char* out = g_uri_resolve_relative(base.c_str(), ref.c_str(), G_URI_FLAGS_ENCODED, &err);
    if (!out) {
        if (err) g_error_free(err);
        return {};
    }
    std::string s = out;
    g_free(out);
    return s;
}

// --- the layout budget ---------------------------------------------------------------------
//
// Every page is laid out within a fixed budget, measured before the engine sees it with the same
// HTML parser and CSS parser the engine uses. A page over budget gets the "not available" page.
//
// Selector matching is the costly part: the engine tries every selector on every element, and a
// selector with b descendant (or "~") combinators backtracks over the element's ancestors (and
// earlier siblings): at most sum(j <= b) C(P, j) tries for P of them. 28 nested divs under a
// 28-part selector are 2^28 tries per element.
constexpr double kMaxMatchSteps = 2e7;
// Elements and words each become a box; pages we ship have a few hundred.
constexpr double kMaxBoxes = 60000;
// A word is shaped as one piece of text, about 90 bytes a character while it is measured.
constexpr std::size_t kMaxWordBytes = 16 * 1024;
// Table grids are rows x columns cells whatever the cells hold.
constexpr double kMaxGridCells = 200000;
// The HTML parser looks through the open elements for every tag, and copies them into every
// parse error it reports, so its time and memory grow with tags times depth. Both are
// unknown until it has run; the number of tags bounds both.
constexpr std::ptrdiff_t kMaxTags = 10000;
// The HTML parser also compares every attribute of a tag with each one before it, so a tag of n
// attributes costs n * n / 2 comparisons (40,000 attributes: 8 seconds). Counted for a tag that
// might start at any '<', in pairs, and no real tag is longer than its own limit.
constexpr double kMaxAttributePairs = 2e7;
constexpr std::size_t kMaxTagLength = 16 * 1024;
// A cell never spans more than this (browsers stop at 1000 columns and 65534 rows).
constexpr long kMaxSpan = 1000;
// No selector of a real page has more parts, nor a real page more selectors.
constexpr int kMaxSelectorParts = 32;
constexpr std::size_t kMaxSelectors = 5000;
constexpr std::size_t kMaxSelectorLength = 1024;
// Each part of a selector is an object of a few hundred bytes once parsed.
constexpr double kMaxSelectorPartsInAll = 20000;
// What the engine's sheet reader is handed, measured before it reads a sheet (see measureSheet):
// declaration text in all (a '}' before its '{' hands over the rest of the sheet, once per '}'),
constexpr double kMaxDeclarationBytes = 256 * 1024;
// characters shifted while comments are cut out one by one,
constexpr double kMaxCommentSteps = 1e9;
// @media blocks inside @media blocks (each level is copied and read again),
constexpr int kMaxRuleNesting = 4;
// and the work of styling the elements: every element a rule matches gets its own copy of the
// rule's declarations and reads them again there, as it reads its own style attribute. That takes
// about 0.7 us a declaration and up to 0.3 us a byte (of a long shorthand value), and memory alike.
// A rule is counted against every element it could match by its last tag and classes (all of them
// when it has brackets or quotes); the built-in sheet's rules each match few. In nanoseconds:
constexpr double kMaxStyleWork = 3e8;
constexpr double kDeclarationWork = 700, kDeclarationByteWork = 300;

// Result of checkPage. When why is set, page may be empty or unchecked and must not be shown; load
// swaps in the "not available" page.
struct PageCheck {
    std::string page;  // the page with its spans clamped
    std::string why;   // empty when the page fits the budget
};

/// sum(j <= min(b, p)) C(p, j), saturating far above the budget.
double tries(double p, int b) {
    // Each term is derived from the one before, so no factorials are needed. For p = 4 and b = 2
    // the terms are 1, then 1 * 4 / 1 = 4, then 4 * 3 / 2 = 6, and the sum is 11.
    double term = 1, sum = 1;
    for (int j = 1; j <= b && j <= p; ++j) {
        term = term * (p - j + 1) / j;
        sum += term;
        if (sum > 1e30) return 1e30;
    }
    return sum;
}

/// The value the engine reads from a span attribute (it uses atoi), held to 1..kMaxSpan.
long spanValue(std::string_view v) {
    // Reads optional spaces, a sign and digits, and stops at the first other character. " +12abc"
    // gives 12, "5000" gives 1000, and "", "abc", "0" and "-3" all give 1.
    std::size_t i = 0;
    while (i < v.size() && g_ascii_isspace(v[i])) ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    long n = 0;
    // Holding n to kMaxSpan + 1 after every digit keeps it from overflowing however long the
    // number is, and still lets the last line see that it was too large.
    for (; i < v.size() && g_ascii_isdigit(v[i]); ++i) n = std::min(n * 10 + (v[i] - '0'), kMaxSpan + 1);
    return negative || n < 1 ? 1 : std::min(n, kMaxSpan);
}

/// Counts the backtracking combinators of a selector and whether any walks siblings.
void combinators(const litehtml::css_selector& sel, int& parts, int& backtracking, bool& siblings) {
    // The chain runs from the rightmost part to the left through m_left. "ul li a" gives 3 parts
    // and 2 backtracking combinators. "div p > a" also has 3 parts but only 1, because a child
    // combinator has a single parent to try.
    parts = 1, backtracking = 0, siblings = false;
    for (const litehtml::css_selector* s = &sel; s->m_left; s = s->m_left.get()) {
        ++parts;
        if (s->m_combinator == litehtml::combinator_descendant) ++backtracking;
        if (s->m_combinator == litehtml::combinator_general_sibling) ++backtracking, siblings = true;
        // Past the limit the other counts are incomplete. That does no harm, because checkPage
        // rejects the selector on its parts before using them.
        if (parts > kMaxSelectorParts) return;
    }
}

// --- what the engine's sheet reader is handed ---------------------------------------------
//
// The engine reads a sheet with plain string searches and copies, and some shapes of text make the
// reader itself run out of memory or time, before anything above can be measured:
//  - its selector parser splits a selector at every combinator, then parses everything left of the
//    last one again, keeping each level's pieces alive: n parts cost n * n copies. An unclosed
//    <style> makes the rest of the page one selector, and every '>' of its tags a combinator;
//  - a '}' before the next '{' hands all the rest of the sheet to the declaration reader, once per '}';
//  - comments are cut out one at a time, each cut shifting the rest of the sheet, and a comment left
//    open just after the sheet's first character is never cut at all: the reader spins forever;
//  - each @media block is copied and read again at every level of nesting.
// So each sheet is walked here the way the engine walks it, counting what each step would hand
// over, and only a sheet within the limits is given to the engine.
/// The page's elements by tag name and by class, in lower case.
struct ElementCounts {
    double all = 0;
    std::map<std::string, double, std::less<>> tags, classes;
};

struct SheetMeasure {
    explicit SheetMeasure(const ElementCounts& c) : counts(c) {}
    const ElementCounts& counts;
    double selectors = 0, parts = 0, pseudoClasses = 0;
    double declarationBytes = 0;
    double work = 0;  // styling the elements the rules may match
    std::string why;
};

constexpr const char* kCssSpace = " \n\r\t";

std::string_view trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(kCssSpace);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(kCssSpace) - b + 1);
}

/// The sheet with its comments cut out as the engine cuts them: it looks for the first "/*" of the
/// whole text, erases through the next "*/", and starts again from the top. Empty with `why` set when
/// the engine would never finish or take too long.
std::string withoutComments(const std::string& text, std::string& why) {
    std::string out;
    out.reserve(text.size());
    double comments = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        const std::size_t n = out.size();
        if (n < 2 || out[n - 2] != '/' || out[n - 1] != '*') continue;
        const std::size_t start = n - 2;
        comments += 1;
        const std::size_t end = text.find("*/", i + 1);
        if (end != std::string::npos) {
            out.resize(start);
            i = end + 1;
            continue;
        }
        // Left open: the engine erases (npos - start + 2) characters, a count that wraps round: one
        // character at the start of the sheet, none at all just after it, else the rest.
        if (start == 1) {
            why = "a style comment left open";
            return {};
        }
        if (start == 0) {
            out.erase(0, 1);
            continue;
        }
        out.resize(start);
        break;
    }
    if (comments * double(text.size()) > kMaxCommentSteps) {
        why = "style comments too costly to read";
        return {};
    }
    return out;
}

/// Index of the '}' closing the '{' at `open`, npos when it is never closed.
std::size_t closingBrace(const std::string& s, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < s.size(); ++i) {
        if (s[i] == '{') ++depth;
        else if (s[i] == '}' && --depth == 0) return i;
    }
    return std::string::npos;
}

/// How many elements a selector may match at most, judged by its last compound's tag and classes.
double mayMatch(std::string_view sel, const ElementCounts& counts) {
    constexpr const char* kSigns = " \t>+~";
    if (sel.find_first_of("([\"\\") != std::string_view::npos) return counts.all;
    const std::size_t cut = sel.find_last_of(kSigns);
    const std::string_view last = cut == std::string_view::npos ? sel : sel.substr(cut + 1);
    auto nameAt = [&](std::size_t i) {
        std::size_t e = i;
        while (e < last.size() && (g_ascii_isalnum(last[e]) || last[e] == '-' || last[e] == '_')) ++e;
        return lower(last.substr(i, e - i));
    };
    auto count = [](const std::map<std::string, double, std::less<>>& m, const std::string& k) {
        auto it = m.find(k);
        return it == m.end() ? 0.0 : it->second;
    };
    double most = counts.all;
    if (const std::string tag = nameAt(0); !tag.empty()) most = std::min(most, count(counts.tags, tag));
    for (std::size_t i = last.find('.'); i != std::string_view::npos; i = last.find('.', i + 1)) {
        if (const std::string cls = nameAt(i + 1); !cls.empty()) most = std::min(most, count(counts.classes, cls));
    }
    return most;
}

/// One rule's selector list, split at commas outside double quotes as the engine splits it.
void measureSelectors(std::string_view list, double declarationWork, SheetMeasure& m) {
    list = trimmed(list);
    std::size_t start = 0;
    while (start < list.size() && m.why.empty()) {
        std::size_t end = start;
        while (end < list.size() && list[end] != ',') {
            if (list[end] == '"') {
                end = list.find('"', end + 1);
                if (end == std::string_view::npos) end = list.size();
            }
            if (end < list.size()) ++end;
        }
        const std::string_view sel = trimmed(list.substr(start, end - start));
        start = end + 1;
        if (sel.empty()) continue;
        // Every run of spaces, tabs and combinator signs is a part, wherever it stands: the engine
        // splits at them all before it looks inside brackets.
        int parts = 1;
        for (std::size_t i = 0; i < sel.size(); ++i) {
            const bool sign = std::strchr(" \t>+~", sel[i]) != nullptr;
            if (sign && (i == 0 || !std::strchr(" \t>+~", sel[i - 1]))) ++parts;
        }
        if (sel.size() > kMaxSelectorLength || parts > kMaxSelectorParts) m.why = "a style rule too long";
        else if (++m.selectors > double(kMaxSelectors) || (m.parts += parts) > kMaxSelectorPartsInAll)
            m.why = "too many style rules";
        m.work += declarationWork * mayMatch(sel, m.counts);
        if (sel.find(':') != std::string_view::npos) m.pseudoClasses += 1;
    }
}

/// Styling one element with these declarations, in nanoseconds.
double declarationWork(std::string_view declarations) {
    const double count = double(std::count(declarations.begin(), declarations.end(), ';')) + 1;
    return double(declarations.size()) * kDeclarationByteWork + count * kDeclarationWork;
}

/// Walks a sheet's rules (comments already cut) as the engine's reader does.
void measureRules(const std::string& text, int nesting, SheetMeasure& m) {
    constexpr auto npos = std::string::npos;
    std::size_t pos = text.find_first_not_of(kCssSpace);
    while (pos != npos && m.why.empty()) {
        while (pos != npos && text[pos] == '@' && m.why.empty()) {
            const std::size_t at = pos;
            pos = text.find_first_of("{;", pos);
            if (pos != npos && text[pos] == '{') pos = closingBrace(text, pos);
            // Any block of an at-rule is read as a sheet of its own (the engine does so for @media).
            const std::string rule = text.substr(at, pos == npos ? npos : pos - at + 1);
            const std::size_t open = rule.find('{'), close = rule.rfind('}');
            if (open != npos) {
                if (nesting >= kMaxRuleNesting) m.why = "style rules nested too deeply";
                else measureRules(rule.substr(open + 1, close == npos || close < open ? npos : close - open - 1),
                                  nesting + 1, m);
            }
            if (pos != npos) pos = text.find_first_not_of(kCssSpace, pos + 1);
        }
        if (pos == npos || !m.why.empty()) break;
        const std::size_t open = text.find('{', pos), close = text.find('}', pos);
        if (open == npos || close == npos) break;
        // A '}' before the '{' hands the declaration reader everything after the '{'.
        const std::string_view declarations =
            std::string_view(text).substr(open + 1, close > open ? close - open - 1 : npos);
        m.declarationBytes += double(declarations.size());
        if (m.declarationBytes > kMaxDeclarationBytes) {
            m.why = "style rules too long";
            break;
        }
        measureSelectors(std::string_view(text).substr(pos, open - pos), declarationWork(declarations), m);
        pos = text.find_first_not_of(kCssSpace, close + 1);
    }
}

void measureSheet(const std::string& sheet, SheetMeasure& m) {
    const std::string text = withoutComments(sheet, m.why);
    if (m.why.empty()) measureRules(text, 0, m);
}

/// Attribute pairs the HTML parser compares in the tags it might read, tokenizing every '<' as
/// the start of a tag the way the parser tokenizes a tag (its quotes, names and values); empty
/// `why` when within the limits.
double attributePairs(const std::string& text, std::string& why) {
    enum State { Name, BeforeAttr, Attr, AfterAttr, BeforeValue, Quoted, Unquoted, AfterQuoted, SelfClosing };
    double pairs = 0;
    for (std::size_t lt = text.find('<'); lt != std::string::npos; lt = text.find('<', lt + 1)) {
        std::size_t i = lt + 1;
        if (i < text.size() && text[i] == '/') ++i;
        if (i >= text.size() || !g_ascii_isalpha(text[i])) continue;
        State state = Name;
        char quote = 0;
        double attributes = 0;
        for (; i < text.size(); ++i) {
            if (i - lt > kMaxTagLength) {
                why = "a tag too long";
                return pairs;
            }
            const char c = text[i];
            const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
            auto startAttr = [&] { state = Attr, attributes += 1; };
            bool end = false;
            switch (state) {
                case Name:
                    if (space) state = BeforeAttr;
                    else if (c == '/') state = SelfClosing;
                    else end = c == '>';
                    break;
                case BeforeAttr:
                    if (c == '/') state = SelfClosing;
                    else if (c == '>') end = true;
                    else if (!space) startAttr();
                    break;
                case Attr:
                    if (space) state = AfterAttr;
                    else if (c == '/') state = SelfClosing;
                    else if (c == '=') state = BeforeValue;
                    else end = c == '>';
                    break;
                case AfterAttr:
                    if (c == '/') state = SelfClosing;
                    else if (c == '=') state = BeforeValue;
                    else if (c == '>') end = true;
                    else if (!space) startAttr();
                    break;
                case BeforeValue:
                    if (c == '"' || c == '\'') state = Quoted, quote = c;
                    else if (c == '>') end = true;
                    else if (!space) state = Unquoted;
                    break;
                case Quoted:
                    if (c == quote) state = AfterQuoted;
                    break;
                case Unquoted:
                    if (space) state = BeforeAttr;
                    else end = c == '>';
                    break;
                case AfterQuoted:
                case SelfClosing:
                    if (space) state = BeforeAttr;
                    else if (c == '/') state = SelfClosing;
                    else if (c == '>') end = true;
                    else startAttr();
                    break;
            }
            if (end) break;
        }
        pairs += attributes * attributes / 2;
        if (pairs > kMaxAttributePairs) {
            why = "tags with too many attributes";
            return pairs;
        }
    }
    return pairs;
}

PageCheck checkPage(const std::string& text, litehtml::document_container& painter, litehtml::context& html) {
    PageCheck out;
    if (std::count(text.begin(), text.end(), '<') > kMaxTags) return {{}, "too many tags"};
    if (std::string why; attributePairs(text, why), !why.empty()) return {{}, why};
    // The engine's parser keeps a copy of the open elements with every parse error; this pass
    // keeps none, and bounds what the engine's pass will keep below.
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* parsed = gumbo_parse_with_options(&options, text.data(), text.size());
    if (!parsed) return {text, "cannot be parsed"};

    struct Table {
        double rows = 0, cols = 0, rowCols = 0;
    };
    struct Item {
        GumboNode* node;
        int depth;
        double along;  // earlier siblings of this element and of its ancestors
        int table;     // index into tables, -1 outside any
    };
    std::vector<Table> tables;
    struct Span {
        std::size_t at, length;  // where the value is in the text, quotes included
        std::string value;
    };
    std::vector<Span> spans;
    std::map<int, double> atDepth, atAlong;
    // One sheet per style element, as the engine reads them: run together, a sheet left open
    // would swallow the rules of the next.
    std::vector<std::string> styles;
    double boxes = 0, styleWork = 0, siblingPairs = 0;
    ElementCounts counts;
    int deepest = 0;
    std::vector<Item> todo{{parsed->root, 0, 0, -1}};
    while (!todo.empty() && out.why.empty()) {
        Item it = todo.back();
        todo.pop_back();
        GumboNode* n = it.node;
        if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA) {
            // The engine makes a box of every word and every run of spaces, and where a style sheet
            // keeps spaces (pre, pre-wrap) of every space.
            const char* t = n->v.text.text;
            bool inWord = false;
            std::size_t word = 0;
            for (; *t; ++t) {
                const bool space = g_ascii_isspace(*t);
                if (space || !inWord) boxes += 1;
                inWord = !space;
                // Only these end a word for the engine.
                word = std::strchr(" \t\n\r", *t) ? 0 : word + 1;
                if (word > kMaxWordBytes) out.why = "a word too long";
            }
            continue;
        }
        if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) continue;
        const GumboElement& el = n->v.element;
        ++boxes;
        counts.all += 1;
        if (el.tag != GUMBO_TAG_UNKNOWN) {
            counts.tags[gumbo_normalized_tagname(el.tag)] += 1;
        } else {
            GumboStringPiece name = el.original_tag;
            gumbo_tag_from_original_text(&name);
            counts.tags[lower(std::string_view(name.data, name.length))] += 1;
        }
        deepest = std::max(deepest, it.depth);
        if (deepest > kMaxNesting) {
            out.why = "nested too deeply";
            break;
        }
        atDepth[it.depth] += 1;
        atAlong[int(std::min(it.depth + it.along, 1e9))] += 1;

        int table = it.table;
        if (el.tag == GUMBO_TAG_TABLE) {
            tables.emplace_back();
            table = int(tables.size()) - 1;
        } else if (el.tag == GUMBO_TAG_TR && table >= 0) {
            tables[std::size_t(table)].rows += 1;
            tables[std::size_t(table)].rowCols = 0;
        }
        // Any element can be made a table cell by a style sheet, so every span counts.
        long colspan = 1, rowspan = 1;
        for (unsigned i = 0; i < el.attributes.length; ++i) {
            auto* a = static_cast<GumboAttribute*>(el.attributes.data[i]);
            if (g_ascii_strcasecmp(a->name, "style") == 0) styleWork += declarationWork(a->value);
            if (g_ascii_strcasecmp(a->name, "class") == 0) {
                char** names = g_strsplit_set(a->value, " \t\n\r\f", -1);
                for (char** c = names; *c; ++c)
                    if (**c) counts.classes[lower(*c)] += 1;
                g_strfreev(names);
            }
            const bool col = g_ascii_strcasecmp(a->name, "colspan") == 0;
            if (!col && g_ascii_strcasecmp(a->name, "rowspan") != 0) continue;
            const long v = spanValue(a->value);
            (col ? colspan : rowspan) = v;
            if (std::to_string(v) != a->value && a->original_value.data >= text.data() &&
                a->original_value.data + a->original_value.length <= text.data() + text.size()) {
                spans.push_back({std::size_t(a->original_value.data - text.data()), a->original_value.length,
                                 "\"" + std::to_string(v) + "\""});
            }
        }
        if ((colspan > 1 || rowspan > 1 || el.tag == GUMBO_TAG_TD || el.tag == GUMBO_TAG_TH) && table >= 0) {
            Table& t = tables[std::size_t(table)];
            t.rowCols += double(colspan);
            t.cols = std::max(t.cols, t.rowCols);
            t.rows = std::max(t.rows, double(rowspan));
        }
        if (el.tag == GUMBO_TAG_STYLE) {
            std::string sheet;
            for (unsigned i = 0; i < el.children.length; ++i) {
                auto* c = static_cast<GumboNode*>(el.children.data[i]);
                if (c->type == GUMBO_NODE_TEXT || c->type == GUMBO_NODE_WHITESPACE || c->type == GUMBO_NODE_CDATA)
                    sheet.append(c->v.text.text);
            }
            styles.push_back(std::move(sheet));
            continue;
        }
        siblingPairs += double(el.children.length) * el.children.length;
        double along = it.along;
        for (unsigned i = 0; i < el.children.length; ++i) {
            auto* c = static_cast<GumboNode*>(el.children.data[i]);
            todo.push_back({c, it.depth + 1, along, table});
            if (c->type == GUMBO_NODE_ELEMENT) along += 1;
        }
    }
    gumbo_destroy_output(&kGumboDefaultOptions, parsed);
    if (!out.why.empty()) return out;
    if (boxes > kMaxBoxes) return {{}, "too many elements and words"};

    double cells = 0;
    for (const Table& t : tables) cells += std::max(t.rows, 1.0) * t.cols;
    if (cells > kMaxGridCells) return {{}, "tables too large"};

    // Only sheets the engine's reader gets through cheaply are read by it, here or later.
    SheetMeasure measure(counts);
    measure.work = styleWork;
    for (const std::string& style : styles) {
        measureSheet(style, measure);
        if (!measure.why.empty()) return {{}, measure.why};
    }
    if (measure.work > kMaxStyleWork) return {{}, "style rules too costly to apply"};

    // The page's own style sheets, read by the engine's own parser, and the built-in one.
    std::vector<const litehtml::css_selector*> selectors;
    for (const auto& sel : html.master_css().selectors()) selectors.push_back(sel.get());
    litehtml::css sheet;
    if (!styles.empty()) {
        auto scratch = std::make_shared<litehtml::document>(&painter, &html);
        for (const std::string& style : styles) sheet.parse_stylesheet(style.c_str(), nullptr, scratch, nullptr);
        for (const auto& sel : sheet.selectors()) selectors.push_back(sel.get());
    }
    if (selectors.size() > kMaxSelectors) return {{}, "too many style rules"};
    std::map<std::pair<int, bool>, double> kinds;  // (backtracking combinators, siblings) -> selectors
    for (const auto* sel : selectors) {
        int parts, back;
        bool siblings;
        combinators(*sel, parts, back, siblings);
        if (parts > kMaxSelectorParts) return {{}, "a style rule too long"};
        kinds[{back, siblings}] += 1;
    }
    // A pseudo-class such as :nth-child or :last-child is told by walking the element's siblings.
    double steps = measure.pseudoClasses * siblingPairs;
    if (steps > kMaxMatchSteps) return {{}, "style rules too costly to match"};
    for (const auto& [kind, count] : kinds) {
        const auto& elements = kind.second ? atAlong : atDepth;
        for (const auto& [p, n] : elements) steps += count * n * tries(p, kind.first);
        if (steps > kMaxMatchSteps) return {{}, "style rules too costly to match"};
    }

    // Spans are clamped in the text itself, so the engine parses exactly what was measured.
    out.page = text;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at > b.at; });
    for (const Span& sp : spans) out.page.replace(sp.at, sp.length, sp.value);
    return out;
}

// --- painting ------------------------------------------------------------------------------

class PagePainter final : public litehtml::document_container {
public:
    PagePainter() {
        // The default font map belongs to Pango and is not released here. The context made from it
        // is ours and is released in the destructor.
        ctx_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        // Measuring and drawing must agree to the pixel, so no hinting of metrics anywhere.
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(ctx_, opts);
        cairo_font_options_destroy(opts);
        // One layout serves all measuring and drawing. It keeps its last font and text, so every
        // use has to go through setText first.
        layout_ = pango_layout_new(ctx_);
    }
    ~PagePainter() {
        g_object_unref(layout_);
        g_object_unref(ctx_);
    }
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    void setViewport(int w, int h) { vw_ = w, vh_ = h; }
    void resetPage() {
        fontsMade_ = 0;
        tooManyFonts = false;
        title.clear();
        baseUrl.clear();
        clips_.clear();
    }

    std::string title;
    std::string baseUrl;  // from <base href>, if the page has one
    bool tooManyFonts = false;  // the page asked for more than kMaxFonts

    // Fonts --------------------------------------------------------------------------------
    litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        auto f = std::make_unique<Font>();
        f->desc = pango_font_description_new();
        pango_font_description_set_family(f->desc, familyList(faceName ? faceName : "").c_str());
        pango_font_description_set_absolute_size(f->desc, std::clamp(size, 1, 400) * double(PANGO_SCALE));
        pango_font_description_set_weight(f->desc, PangoWeight(std::clamp(weight, 100, 1000)));
        pango_font_description_set_style(f->desc,
                                         italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        // Past the limit the page will not be shown; its further fonts are its first one again, so
        // that finding out costs no more loading.
        if (++fontsMade_ > kMaxFonts && !fonts_.empty()) {
            tooManyFonts = true;
            pango_font_description_free(f->desc);
            f->desc = pango_font_description_copy(fonts_.front()->desc);
        }
        f->attrs = pango_attr_list_new();
        if (decoration & litehtml::font_decoration_underline)
            pango_attr_list_insert(f->attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (decoration & litehtml::font_decoration_linethrough)
            pango_attr_list_insert(f->attrs, pango_attr_strikethrough_new(TRUE));
        if (decoration & litehtml::font_decoration_overline)
            pango_attr_list_insert(f->attrs, pango_attr_overline_new(PANGO_OVERLINE_SINGLE));

        PangoFontMetrics* m = pango_context_get_metrics(ctx_, f->desc, nullptr);
        f->ascent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m));
        f->descent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m));
        pango_font_metrics_unref(m);
        if (fm) {
            fm->ascent = f->ascent;
            fm->descent = f->descent;
            fm->height = f->ascent + f->descent;
            fm->x_height = xHeight(*f);
            // Spaces carry the underline between words.
            fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
        }
        auto handle = reinterpret_cast<litehtml::uint_ptr>(f.get());
        fonts_.push_back(std::move(f));
        return handle;
    }

    // A handle that is not in the list removes nothing.
    void delete_font(litehtml::uint_ptr hFont) override {
        std::erase_if(fonts_, [&](const auto& f) { return reinterpret_cast<litehtml::uint_ptr>(f.get()) == hFont; });
    }

    int text_width(const char* text, litehtml::uint_ptr hFont) override {
        Font* f = font(hFont);
        if (!f || !text) return 0;
        setText(*f, text);
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        // Uses the logical width, which includes spaces, and rounds it up: 10.2 pixels are
        // reported as 11, so the box is not narrower than its text.
        return PANGO_PIXELS_CEIL(logical.width);
    }

    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                   const litehtml::position& pos) override {
        Font* f = font(hFont);
        if (!f || !text) return;
        cairo_t* cr = cairoOf(hdc);
        cairo_save(cr);
        applyClips(cr);
        setText(*f, text);
        double baseline = pango_layout_get_baseline(layout_) / double(PANGO_SCALE);
        setColor(cr, color);
        // Cairo places a layout by its top left corner, while the text has to sit on the baseline,
        // descent pixels above the bottom of the box. For a box from 100 to 130 with descent 7 and
        // a layout baseline of 22.5, the baseline is at 123 and the layout starts at 100.5.
        cairo_move_to(cr, pos.x, pos.bottom() - f->descent - baseline);
        pango_cairo_show_layout(cr, layout_);
        cairo_restore(cr);
    }

    // CSS has 96 pixels and 72 points to the inch, so 12 points are 16 pixels.
    int pt_to_px(int pt) const override { return int(std::lround(pt * 96.0 / 72.0)); }
    int get_default_font_size() const override { return kDefaultFontSize; }
    const char* get_default_font_name() const override { return kDefaultFont; }

    // Boxes --------------------------------------------------------------------------------
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        const auto& p = marker.pos;
        if (p.width <= 0 || p.height <= 0) return;
        cairo_t* cr = cairoOf(hdc);
        cairo_save(cr);
        applyClips(cr);
        setColor(cr, marker.color);
        double r = std::min(p.width, p.height) / 2.0;
        switch (marker.marker_type) {
            case litehtml::list_style_type_disc:
                cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, r, 0, 2 * M_PI);
                cairo_fill(cr);
                break;
            case litehtml::list_style_type_circle:
                cairo_set_line_width(cr, 1.5);
                // The stroke is centred on the path, so the radius is reduced by half the line
                // width to keep the ring inside the marker. In an 8 pixel box r is 4, the path has
                // radius 3.25, and the outer edge is back at 4.
                cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, std::max(0.5, r - 0.75), 0, 2 * M_PI);
                cairo_stroke(cr);
                break;
            case litehtml::list_style_type_square:
                cairo_rectangle(cr, p.x, p.y, p.width, p.height);
                cairo_fill(cr);
                break;
            default:  // numbered markers are drawn as text by the engine
                break;
        }
        cairo_restore(cr);
    }

    // Pictures never load: nothing is fetched and nothing is drawn.
    void load_image(const char*, const char*, bool) override {}
    // A size of zero, so a picture without dimensions of its own in the page takes no space.
    void get_image_size(const char*, const char*, litehtml::size& sz) override { sz = litehtml::size(); }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        if (bg.color.alpha == 0) return;
        cairo_t* cr = cairoOf(hdc);
        cairo_save(cr);
        applyClips(cr);
        setColor(cr, bg.color);
        if (bg.is_root) {
            // The page colour fills the whole view, also below a short page.
            cairo_paint(cr);
        } else {
            const auto& c = bg.clip_box;
            cairo_rectangle(cr, c.x, c.y, c.width, c.height);
            // The extent comes from the clip box and the corners from the border box, so both are
            // applied. cairo_clip also clears the path, so the outline below starts fresh.
            cairo_clip(cr);
            roundedRect(cr, bg.border_box, bg.border_radius);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }

    // Every visible style is painted as a solid line, dashed and dotted ones included. Four equal
    // sides with rounded corners become a ring; anything else is drawn as up to four straight
    // bars.
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& pos, bool) override {
        auto shown = [](const litehtml::border& s) {
            return s.width > 0 && s.style != litehtml::border_style_none && s.style != litehtml::border_style_hidden;
        };
        auto same = [](const litehtml::border& a, const litehtml::border& o) {
            return a.width == o.width && a.style == o.style && a.color.red == o.color.red &&
                   a.color.green == o.color.green && a.color.blue == o.color.blue && a.color.alpha == o.color.alpha;
        };
        if (!shown(b.left) && !shown(b.top) && !shown(b.right) && !shown(b.bottom)) return;
        cairo_t* cr = cairoOf(hdc);
        cairo_save(cr);
        applyClips(cr);
        const auto& r = b.radius;
        bool rounded = r.top_left_x || r.top_right_x || r.bottom_left_x || r.bottom_right_x;
        // At least one side is visible at this point, and equal sides are then all visible, so
        // this branch does not need to test shown again.
        if (rounded && same(b.left, b.top) && same(b.left, b.right) && same(b.left, b.bottom)) {
            // A uniform rounded frame: the ring between the outer and the inner outline.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            roundedRect(cr, pos, r);
            // A box of 100 by 40 with a 3 pixel border has an inner outline of 94 by 34, and a
            // corner radius of 10 becomes 7, so the ring keeps its width around the corners.
            litehtml::position inner(pos.x + b.left.width, pos.y + b.top.width, pos.width - 2 * b.left.width,
                                     pos.height - 2 * b.top.width);
            litehtml::border_radiuses ir = r;
            shrink(ir, b.left.width);
            // Under the even-odd rule the inner outline cuts a hole in the outer one. When the
            // borders leave no room inside, there is no hole and the whole shape is filled.
            if (inner.width > 0 && inner.height > 0) roundedRect(cr, inner, ir);
            setColor(cr, b.left.color);
            cairo_fill(cr);
        } else {
            auto side = [&](const litehtml::border& s, double x, double y, double w, double h) {
                if (!shown(s)) return;
                setColor(cr, s.color);
                cairo_rectangle(cr, x, y, w, h);
                cairo_fill(cr);
            };
            // The bars overlap in the corner squares. Left and right are painted last, so their
            // colour covers the corners.
            side(b.top, pos.x, pos.y, pos.width, b.top.width);
            side(b.bottom, pos.x, pos.bottom() - b.bottom.width, pos.width, b.bottom.width);
            side(b.left, pos.x, pos.y, b.left.width, pos.height);
            side(b.right, pos.right() - b.right.width, pos.y, b.right.width, pos.height);
        }
        cairo_restore(cr);
    }

    void set_caption(const char* caption) override { title = caption ? caption : ""; }
    void set_base_url(const char* base) override { baseUrl = base ? base : ""; }
    // Style sheets come only from the page itself: nothing outside it is read.
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
    // Links are followed by the view's own tap handling.
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        // The GLib case functions need valid UTF-8, so other text is left as it is.
        if (text.empty() || !g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return;
        char* out = nullptr;
        switch (tt) {
            case litehtml::text_transform_uppercase: out = g_utf8_strup(text.data(), gssize(text.size())); break;
            case litehtml::text_transform_lowercase: out = g_utf8_strdown(text.data(), gssize(text.size())); break;
            case litehtml::text_transform_capitalize: {
                const char* rest = g_utf8_next_char(text.data());
                char* first = g_utf8_strup(text.data(), rest - text.data());
                // Changing case can change the length in bytes ("ß" becomes "SS"), so the word is
                // put together anew. The new string is complete before it is assigned, which
                // matters because rest points into text.
                text = std::string(first) + rest;
                g_free(first);
                return;
            }
            default: return;
        }
        // Only the upper and lower case branches get here, each with out set. The others have
        // returned.
        text = out;
        g_free(out);
    }

    // Clips form a stack that del_clip pops. They take effect when a drawing method calls
    // applyClips, and their rounded corners are ignored.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x, bool valid_y) override {
        clips_.push_back({pos, valid_x, valid_y});
    }
    void del_clip() override {
        if (!clips_.empty()) clips_.pop_back();
    }

    void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, vw_, vh_); }

    std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // A null result leaves it to the engine to create its own element for the tag.
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        // Media queries see the size of the view, not of the screen. refresh sets the viewport
        // before it tells the document that the media changed.
        media.width = media.device_width = vw_;
        media.height = media.device_height = vh_;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        // Matches the 96 pixels to the inch in pt_to_px.
        media.resolution = 96;
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture.clear();
    }

private:
    // Owns its two Pango objects. A copy would free them twice, so a Font is held only through
    // unique_ptr.
    struct Font {
        PangoFontDescription* desc = nullptr;
        PangoAttrList* attrs = nullptr;
        int ascent = 0, descent = 0;
        ~Font() {
            if (desc) pango_font_description_free(desc);
            if (attrs) pango_attr_list_unref(attrs);
        }
    };
    // pos counts only on an axis whose flag is set.
    struct Clip {
        litehtml::position pos;
        bool validX, validY;
    };

    // The engine passes the handle through untouched; it is the cairo_t that paint gave to draw.
    static cairo_t* cairoOf(litehtml::uint_ptr hdc) { return reinterpret_cast<cairo_t*>(hdc); }

    // Gives null for an unknown or zero handle, and text_width and draw_text then do nothing.
    Font* font(litehtml::uint_ptr h) const {
        for (const auto& f : fonts_)
            if (reinterpret_cast<litehtml::uint_ptr>(f.get()) == h) return f.get();
        return nullptr;
    }

    // Loads the shared layout with this font and text, replacing whatever it held. Extents and
    // baseline must be read before the next call.
    void setText(const Font& f, const char* text) {
        pango_layout_set_font_description(layout_, f.desc);
        pango_layout_set_attributes(layout_, f.attrs);
        // Pango wants valid UTF-8; anything else is shown as replacement marks.
        if (g_utf8_validate(text, -1, nullptr)) {
            pango_layout_set_text(layout_, text, -1);
        } else {
            char* fixed = g_utf8_make_valid(text, -1);
            pango_layout_set_text(layout_, fixed, -1);
            g_free(fixed);
        }
    }

    // Measures the ink of an "x", not the full line, and returns at least 1 so the engine never
    // gets a zero height. It overwrites the text in the shared layout.
    int xHeight(const Font& f) {
        setText(f, "x");
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout_, &ink, nullptr);
        return std::max(1, ink.height);
    }

    /// CSS family list to a Pango one, always ending in our own fonts.
    static std::string familyList(const std::string& css) {
        // Splits at commas, drops quotes and spaces, and maps generic names. A list of "Comic
        // Neue" and sans-serif becomes "Comic Neue,sans,Comic Neue,sans", and an empty list
        // becomes "Comic Neue,sans".
        std::string out;
        std::size_t start = 0;
        // After the last name start is one past the size, which ends the loop. An empty string
        // still goes round once and adds nothing.
        while (start <= css.size()) {
            auto comma = css.find(',', start);
            if (comma == std::string::npos) comma = css.size();
            std::string name = css.substr(start, comma - start);
            start = comma + 1;
            std::erase_if(name, [](char c) { return c == '"' || c == '\''; });
            auto b = name.find_first_not_of(" \t\r\n"), e = name.find_last_not_of(" \t\r\n");
            // start has already moved past this name, so skipping a blank one cannot loop forever.
            if (b == std::string::npos) continue;
            name = name.substr(b, e - b + 1);
            std::string l = lower(name);
            if (l == "sans-serif" || l == "system-ui") name = "sans";
            else if (l == "cursive" || l == "fantasy") name = kDefaultFont;
            if (!out.empty()) out += ',';
            out += name;
        }
        if (!out.empty()) out += ',';
        return out + kDefaultFont + ",sans";
    }

    // The engine's channels run from 0 to 255 and Cairo's from 0 to 1. The alpha is not multiplied
    // into the colours here, because Cairo does that itself.
    static void setColor(cairo_t* cr, const litehtml::web_color& c) {
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
    }

    // Reduces all eight radii by the border width. A radius smaller than the border ends at 0,
    // which gives a square inner corner.
    static void shrink(litehtml::border_radiuses& r, int by) {
        for (int* v : {&r.top_left_x, &r.top_left_y, &r.top_right_x, &r.top_right_y, &r.bottom_right_x,
                       &r.bottom_right_y, &r.bottom_left_x, &r.bottom_left_y})
            *v = std::max(0, *v - by);
    }

    /// Rounded rectangle path; elliptic corners are drawn circular (our pages use round ones).
    static void roundedRect(cairo_t* cr, const litehtml::position& p, const litehtml::border_radiuses& r) {
        double x = p.x, y = p.y, w = p.width, h = p.height, lim = std::min(w, h) / 2;
        // A radius stops at half the shorter side so that corners cannot overlap: in a 20 by 10
        // box a radius of 8 becomes 5. The inner max keeps the upper bound from falling below 0,
        // which std::clamp does not allow.
        auto rad = [lim](int a, int b) { return std::clamp(double(std::min(a, b)), 0.0, std::max(0.0, lim)); };
        double tl = rad(r.top_left_x, r.top_left_y), tr = rad(r.top_right_x, r.top_right_y);
        double br = rad(r.bottom_right_x, r.bottom_right_y), bl = rad(r.bottom_left_x, r.bottom_left_y);
        // Starts a separate outline. Without it Cairo would draw a line from the end of the
        // previous one, and draw_borders puts two outlines into one path.
        cairo_new_sub_path(cr);
        // The arcs go clockwise from the top right corner. Cairo joins the end of each arc to the
        // start of the next with a straight line, and those lines are the sides.
        cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
        cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
        cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
        cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    }

    // Each cairo_clip intersects with the clip already in force, so nested clips can only narrow
    // the area. The callers wrap this in cairo_save and cairo_restore, otherwise the clips would
    // stay on for everything drawn later.
    void applyClips(cairo_t* cr) const {
        constexpr double far = 1e7;
        for (const auto& c : clips_) {
            double x = c.validX ? c.pos.x : -far, w = c.validX ? c.pos.width : 2 * far;
            double y = c.validY ? c.pos.y : -far, h = c.validY ? c.pos.height : 2 * far;
            cairo_rectangle(cr, x, y, w, h);
            cairo_clip(cr);
        }
    }

    PangoContext* ctx_ = nullptr;
    PangoLayout* layout_ = nullptr;
    std::vector<std::unique_ptr<Font>> fonts_;
    int fontsMade_ = 0;
    std::vector<Clip> clips_;
    int vw_ = 0, vh_ = 0;
};

// Climbs from the element to its ancestors, so a tap on bold text inside a link finds the link. An
// anchor without href is passed over. A null element gives null, so the result of a hit test can
// be passed straight in.
litehtml::element::ptr enclosingLink(litehtml::element::ptr el) {
    for (; el; el = el->parent()) {
        const char* tag = el->get_tagName();
        if (tag && g_ascii_strcasecmp(tag, "a") == 0 && el->get_attr("href")) return el;
    }
    return nullptr;
}

/// First element whose id (or, for old-style anchors, name) is `id`.
litehtml::element::ptr findAnchor(const litehtml::element::ptr& root, const std::string& id) {
    std::vector<litehtml::element::ptr> todo{root};
    while (!todo.empty()) {
        auto el = todo.back();
        todo.pop_back();
        if (!el) continue;
        const char* a = el->get_attr("id");
        const char* n = el->get_attr("name");
        if ((a && id == a) || (n && id == n)) return el;
        // Pushed from last to first, so they are popped in document order and the first match in
        // the page wins.
        for (int i = int(el->get_children_count()) - 1; i >= 0; --i) todo.push_back(el->get_child(i));
    }
    return nullptr;
}

/// Deepest chain of content-fitted boxes in the parsed page, and how many floats it has.
int fittedNesting(const litehtml::element::ptr& root, double& floats) {
    struct Item {
        litehtml::element::ptr el;
        int fitted;
    };
    std::vector<Item> todo{{root, 0}};
    int deepest = 0;
    while (!todo.empty()) {
        auto [el, fitted] = std::move(todo.back());
        todo.pop_back();
        if (!el) continue;
        if (el->get_float() != litehtml::float_none) floats += 1;
        switch (el->get_display()) {
            case litehtml::display_inline_block:
            case litehtml::display_inline_table:
            case litehtml::display_table:
            case litehtml::display_table_cell:
            case litehtml::display_table_caption: ++fitted; break;
            default:
                if (el->get_float() != litehtml::float_none) ++fitted;
                break;
        }
        deepest = std::max(deepest, fitted);
        if (deepest > kMaxFittedNesting) break;
        for (int i = 0, n = int(el->get_children_count()); i < n; ++i) todo.push_back({el->get_child(i), fitted});
    }
    return deepest;
}

}  // namespace

// --- the view ------------------------------------------------------------------------------

struct WebView::Impl : stage::Object {
    Impl(WebView& o, stage::Stage& s) : owner(o), stage(s), bitmap(stage::make<stage::Bitmap>()) {
        bitmap->setName("webview");
        // Must be done before any page is loaded, because checkPage and the documents both read
        // this sheet from the context.
        html.load_master_stylesheet(kBaseStyles);
        // Presses and wheel turns count only on the page itself. Moves and releases are listened
        // for on the stage root, in attach, so a drag goes on when the pointer leaves the bitmap.
        bitmap->onKeyed(stage::Ev::Down, this, &kDown, [this](stage::Event& e) { pressed(e); });
        bitmap->onKeyed(stage::Ev::Wheel, this, &kWheel, [this](stage::Event& e) { wheeled(e); });
    }
    ~Impl() override {
        // Takes the handlers that capture this off the stage root.
        detach();
        doc.reset();  // before the painter that holds its fonts
    }

    WebView& owner;
    stage::Stage& stage;
    std::shared_ptr<stage::Bitmap> bitmap;
    // A width or height of 0 or less stands for the stage's own size; see viewW and viewH.
    stage::Rect viewport;
    bool isAttached = false;

    // The documents refer to this context and to the painter, so both must outlive doc.
    litehtml::context html;
    PagePainter painter;
    litehtml::document::ptr doc;
    // The address links are resolved against. It is set even when the page could not be shown.
    std::string address, title;
    // The width doc was last laid out for. -1 makes the next refresh lay it out again.
    int layoutWidth = -1, height = 0;
    // Page position of the view's top edge. It is kept as a fraction and rounded only for drawing
    // and hit tests.
    double scroll = 0;

    // One press from Down to Up: where it began, how far the page was scrolled then, and the link
    // under it. The link is dropped once the press turns into a drag.
    struct Press {
        bool active = false, dragging = false;
        stage::Point at;
        double scroll = 0;
        litehtml::element::ptr link;
    } press;

    // Only the addresses matter: together with this they identify a handler, so offKeyed can
    // remove exactly the one that was added.
    static inline char kDown = 0, kMove = 0, kUp = 0, kWheel = 0;

    // At least 1, so the bitmap always has pixels, even with an empty stage.
    int viewW() const {
        double w = viewport.w > 0 ? viewport.w : stage.width();
        return std::clamp(int(std::lround(w)), 1, kMaxViewSide);
    }
    int viewH() const {
        double h = viewport.h > 0 ? viewport.h : stage.height();
        return std::clamp(int(std::lround(h)), 1, kMaxViewSide);
    }
    // A page 1000 high in a view of 600 can scroll by 400. A page shorter than the view cannot
    // scroll.
    double maxScroll() const { return std::max(0, height - viewH()); }

    void attach(stage::Rect r) {
        viewport = r;
        bitmap->setPos(r.x, r.y);
        stage.root().addChild(bitmap);
        // attach may be called again to move or resize the view, and the root handlers must not be
        // added twice.
        if (!isAttached) {
            stage.root().onKeyed(stage::Ev::Move, this, &kMove, [this](stage::Event& e) { moved(e); });
            stage.root().onKeyed(stage::Ev::Up, this, &kUp, [this](stage::Event& e) { released(e); });
            isAttached = true;
        }
        // Lays the page out again only if the width changed, and does nothing before the first
        // page is loaded.
        refresh();
    }

    // The page and its scroll position are kept, so a later attach shows the same place again.
    void detach() {
        press = {};
        if (!isAttached) return;
        isAttached = false;
        bitmap->removeFromParent();
        stage.root().offKeyed(stage::Ev::Move, this, &kMove);
        stage.root().offKeyed(stage::Ev::Up, this, &kUp);
    }

    // Loading -------------------------------------------------------------------------------
    void load(const std::string& requested) {
        // press.link refers to an element of the page that is about to be replaced.
        press = {};
        std::string scheme = schemeOf(requested);
        std::string page, why;
        // Web pages are never fetched. The address is still recorded, so currentAddress returns
        // what was asked for.
        if (scheme == "http" || scheme == "https") {
            address = requested;
            page = offlinePage();
        } else if (scheme.empty() || scheme == "file") {
            page = readLocal(requested, why);
        } else {
            address = requested;
            why = "not a page address";
        }
        // Only a page read from disk gets this far. The built-in pages are not measured.
        if (why.empty() && scheme != "http" && scheme != "https") {
            PageCheck check = checkPage(page, painter, html);
            why = check.why;
            // From here on the clamped text is used, which is the one that was measured.
            page = std::move(check.page);
        }
        if (!why.empty()) {
            stage::logWarn("web view: cannot show " + requested + " (" + why + ")");
            page = unavailablePage();
        }
        // A page can pass checkPage and still be refused by show, because the nesting of fitted
        // boxes is known only once the styles are applied.
        if (!show(page)) {
            stage::logWarn("web view: cannot show " + requested + " (too complex to lay out)");
            show(unavailablePage());
        }
        // This has to wait until show has laid the page out, since an anchor has no position
        // before that.
        std::string frag = fragmentOf(address);
        if (!frag.empty()) scrollToAnchor(frag);
    }

    /// Reads a local page; sets `why` when it cannot be shown. Makes `address` a file:// URL.
    std::string readLocal(const std::string& requested, std::string& why) {
        std::string path, suffix;
        if (schemeOf(requested) == "file") {
            // A query or fragment is not part of the file name. It is cut off for the lookup and
            // put back on the address, so that load can still find the anchor.
            std::string bare = requested.substr(0, requested.find_first_of("?#"));
            suffix = requested.substr(bare.size());
            GError* err = nullptr;
            char* p = g_filename_from_uri(bare.c_str(), nullptr, &err);
            if (!p) {
                if (err) g_error_free(err);
                address = requested;
                why = "bad file address";
                return {};
            }
            path = p;
            g_free(p);
        } else {
            // A plain path is taken literally, so a '#' in it belongs to the file name and is
            // escaped in the URL. The path is made absolute because g_filename_to_uri accepts
            // nothing else.
            std::error_code ec;
            auto abs = std::filesystem::absolute(requested, ec);
            path = ec ? requested : abs.lexically_normal().string();
        }
        char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        address = (uri ? std::string(uri) : "file://" + path) + suffix;
        g_free(uri);

        std::error_code ec;
        // Keeps out directories as well as pipes and devices, which have no useful size and could
        // block the read.
        if (!std::filesystem::is_regular_file(path, ec)) {
            why = "no such file";
            return {};
        }
        auto size = std::filesystem::file_size(path, ec);
        // Tested before the buffer is allocated. A file of exactly 1048576 bytes still passes.
        if (ec || size > kMaxPageBytes) {
            why = ec ? "unreadable" : "larger than 1 MB";
            return {};
        }
        std::ifstream in(path, std::ios::binary);
        std::string text(std::size_t(size), '\0');
        // Fails as well when the file has become shorter since its size was taken.
        if (!in.read(text.data(), std::streamsize(text.size()))) {
            why = "unreadable";
            return {};
        }
        // The UTF-8 test is given the length, so it also refuses NUL bytes. That is why the text
        // can later be passed on as a C string without being cut short.
        if (text.empty()) why = "empty";
        else if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) why = "not UTF-8 text";
        return text;
    }

    bool show(const std::string& page) {
        doc.reset();
        painter.resetPage();
        painter.setViewport(viewW(), viewH());
        doc = litehtml::document::createFromString(page.c_str(), &painter, &html);
        double floats = 0;
        if (!doc || !doc->root() || painter.tooManyFonts || fittedNesting(doc->root(), floats) > kMaxFittedNesting ||
            floats > kMaxFloats) {
            doc.reset();
            return false;
        }
        title = painter.title;
        layoutWidth = -1;
        scroll = 0;
        refresh();
        return true;
    }

    void refresh() {
        if (!doc) return;
        if (layoutWidth != viewW()) {
            painter.setViewport(viewW(), viewH());
            // Must follow setViewport, because the media queries are evaluated again with the new
            // size, and come before render, which uses the rules they select.
            doc->media_changed();
            doc->render(viewW());
            height = std::max(0, doc->height());
            layoutWidth = viewW();
        }
        // A wider view usually makes the page shorter, so the old position may now lie past its
        // end. height has to be up to date first.
        scroll = std::clamp(scroll, 0.0, maxScroll());
        paint();
    }

    void paint() {
        int w = viewW(), h = viewH();
        // A new image for every paint, filled with opaque white, so a page without a background
        // colour is white.
        auto img = std::make_shared<stage::Image>(w, h, 0xFFFFFFFFu);
        // Cairo draws straight into the image's own pixels at 4 bytes each. The surface must
        // therefore be gone before the image is handed over, and the image must stay alive until
        // then.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(img->pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
        cairo_t* cr = cairo_create(surface);
        if (doc) {
            litehtml::position clip(0, 0, w, h);
            // The page is drawn shifted up by the scroll position, so 120.4 gives an offset of
            // -120. The clip stays in view coordinates.
            doc->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, -int(std::lround(scroll)), &clip);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        bitmap->setImage(std::move(img));
    }

    void setScroll(double y) {
        y = std::clamp(y, 0.0, maxScroll());
        // Painting uses whole pixels, so the picture changes only with the rounded value. Going
        // from 10.1 to 10.3 just stores the number, and going on to 10.6 repaints. Storing it
        // every time lets small steps add up.
        if (std::lround(y) == std::lround(scroll)) {
            scroll = y;
            return;
        }
        scroll = y;
        paint();
    }

    void scrollToAnchor(const std::string& id) {
        if (!doc) return;
        // An unknown anchor leaves the page where it is. setScroll clamps, so an anchor near the
        // end stops at the last full view.
        if (auto el = findAnchor(doc->root(), id)) setScroll(el->get_placement().y);
    }

    // Pointer -------------------------------------------------------------------------------
    stage::Point local(const stage::Event& e) const { return bitmap->globalToLocal(e.stagePos); }

    litehtml::element::ptr linkAt(stage::Point p) const {
        if (!doc || p.x < 0 || p.y < 0 || p.x >= viewW() || p.y >= viewH()) return nullptr;
        int x = int(p.x), y = int(p.y);
        // The engine wants the point in the page and in the view. The scroll position is rounded
        // as in paint, so the tap hits what is drawn: y = 50 at scroll 120 is 170 in the page.
        return enclosingLink(doc->root()->get_element_by_point(x, y + int(std::lround(scroll)), x, y));
    }

    void pressed(stage::Event& e) {
        press = {};
        press.active = true;
        press.at = local(e);
        // Drags are measured from this position and not added up move by move.
        press.scroll = scroll;
        press.link = linkAt(press.at);
    }

    void wheeled(stage::Event& e) {
        // A wheel turned during a drag would fight the finger; the drag wins.
        if (press.dragging) return;
        // One notch with a positive value moves 72 pixels down the page.
        setScroll(scroll + e.value * kWheelStep);
    }

    void moved(stage::Event& e) {
        if (!press.active) return;
        stage::Point p = local(e);
        // Once started, a drag stays a drag, even if the pointer comes back to where it was
        // pressed.
        if (!press.dragging && std::hypot(p.x - press.at.x, p.y - press.at.y) > kTapSlop) {
            press.dragging = true;
            press.link.reset();
        }
        // The page follows the finger: 30 pixels up scrolls 30 pixels down from where the press
        // began. Because it counts from the start, a finger that went past the end of the page and
        // comes back finds the page at the same place.
        if (press.dragging) setScroll(press.scroll - (p.y - press.at.y));
    }

    void released(stage::Event& e) {
        if (!press.active) return;
        // The release may be further away than the last move reported, so it is checked against
        // the tap distance too.
        moved(e);
        // Taken out and cleared before the link is followed, since following it can load a new
        // page. was keeps the link element alive until its href has been copied.
        Press was = std::move(press);
        press = {};
        // A tap counts only if it ends on the link it began on.
        if (was.dragging || !was.link || linkAt(local(e)) != was.link) return;
        follow(was.link->get_attr("href", ""));
    }

    void follow(const std::string& href) {
        std::string base = painter.baseUrl.empty() ? address : resolveUrl(address, painter.baseUrl);
        std::string url = resolveUrl(base.empty() ? address : base, href);
        if (url.empty()) {
            stage::logWarn("web view: cannot follow link " + href);
            return;
        }
        bool cancel = false;
        // Asked before anything changes, so a cancelled link leaves the page and its address as
        // they were. Without a handler, cancel stays false and the link is followed.
        if (owner.onLocationChanging) owner.onLocationChanging(url, cancel);
        if (cancel) return;
        std::string scheme = schemeOf(url);
        // A link within the current page only scrolls. Loading it again would lay the whole page
        // out once more.
        if (scheme == "file" && withoutFragment(url) == withoutFragment(address)) {
            address = url;
            scrollToAnchor(fragmentOf(url));
        } else if (scheme == "file" || scheme == "http" || scheme == "https") {
            load(url);
        } else {
            // The owner has already been given this address through onLocationChanging, if it set
            // a handler. The view itself does nothing more with it.
            stage::logInfo("web view: " + scheme + " link left to the game: " + url);
        }
    }
};

WebView::WebView(stage::Stage& stage) : impl_(std::make_unique<Impl>(*this, stage)) {}
// Defined here because destroying impl_ needs the full type of Impl.
WebView::~WebView() = default;

void WebView::attach(stage::Rect viewport) { impl_->attach(viewport); }
void WebView::detach() { impl_->detach(); }
bool WebView::attached() const { return impl_->isAttached; }
void WebView::load(const std::string& address) { impl_->load(address); }
// The view keeps the bitmap; the caller gets a plain pointer and must not delete it.
stage::Node* WebView::node() { return impl_->bitmap.get(); }
std::string WebView::currentAddress() const { return impl_->address; }
// When a built-in page is shown, this is that page's title.
std::string WebView::title() const { return impl_->title; }
double WebView::scroll() const { return impl_->scroll; }
double WebView::maxScroll() const { return impl_->maxScroll(); }
void WebView::setScroll(double y) { impl_->setScroll(y); }
// Height of the page as laid out, not of the view. It is 0 before the first load.
int WebView::contentHeight() const { return impl_->height; }

}  // namespace platform
