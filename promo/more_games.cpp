#include "promo/more_games.h"

#include <cmath>

#include "core/data.h"
#include "core/downloads.h"
#include "core/grown_up_gate.h"
#include "core/names.h"
#include "core/screen.h"
#include "core/services.h"
#include "stage/content.h"
#include "stage/log.h"

namespace glimmer {

namespace {
std::shared_ptr<MoreGames>& theInstance() {
    static std::shared_ptr<MoreGames> m;
    return m;
}
stage::Ref<stage::Clip>& theRoot() {
    static stage::Ref<stage::Clip> r;
    return r;
}
std::string tileName(int n) { return "inside_" + std::to_string(n); }
}  // namespace

std::vector<std::string> MoreGames::contract() {
    std::vector<std::string> c = {"ad_mc2/close", "ad_mc2/left_arrow", "ad_mc2/right_arrow", "ad_mc2/dots",
                                  "ad_mc2/buttons_mc/bg", "rate_mc/later", "rate_mc/rate"};
    for (int n = 0; n < TOTAL_GAMES; ++n) c.push_back("ad_mc2/buttons_mc/" + tileName(n));
    return c;
}

std::shared_ptr<MoreGames> MoreGames::getInstance(stage::Clip& root) {
    auto& m = theInstance();
    if (m && theRoot().get() != &root) m.reset();  // last run's object, or a new outer timeline
    if (!m) {
        m = std::make_shared<MoreGames>(root);
        theRoot() = stage::Ref<stage::Clip>(std::dynamic_pointer_cast<stage::Clip>(root.weak_from_this().lock()));
    }
    m->attach();
    return m;
}

MoreGames::MoreGames(stage::Clip& root) {
    if (theInstance() && theRoot()) {
        stage::logError("more games: Singleton... use getInstance()");
        throw SingletonError();
    }
    if (auto p = std::dynamic_pointer_cast<stage::Clip>(root.weak_from_this().lock())) root_ = stage::Ref<stage::Clip>(p);
    imagesArray.assign(TOTAL_GAMES, {});
    linksArray.assign(TOTAL_GAMES, {});
}

MoreGames::~MoreGames() = default;

void MoreGames::attach() {
    stage::Clip* root = root_.get();
    if (!root) return;
    // A panel made again (a frame of the outer timeline without it came between) is bound
    // afresh; the tiles that had arrived are shown on it again.
    auto* p = root->getChildByName("rate_mc");
    if (p && p != prompt_.get()) {
        prompt_ = p->ref();
        p->setVisible(false);
    }
    auto* c = root->getChildByName("ad_mc2");
    if (!c || c == carousel_.get()) return;
    carousel_ = c->ref();
    c->setVisible(false);
    onTap(c->getChildByName("close"), this, &MoreGames::closeTapped);
    tweenEnded = true;
    if (auto* s = strip()) s->setX(kPageOne);
    setPage(false);
    if (auto* st = root->stage()) arming_ = st->delay(this, 0.5, [this] { armArrows(); });
    for (int n = 0; n < int(pictures_.size()); ++n) showTile(n);
    if (feedAsked_) return;
    feedAsked_ = true;
    std::string url = setting("more_games_feed_url");
    if (url.empty() || !downloadsAvailable()) {
        stage::logInfo("more games: no feed address; the tiles stay empty");
        return;
    }
    fetchText(*this, url, [this](Download r) { feedLoaded(std::move(r)); });
}

stage::Node* MoreGames::strip() const { return carousel() ? carousel()->getChildByName("buttons_mc") : nullptr; }

void MoreGames::armArrows() {
    stage::Node* c = carousel();
    if (!c) return;
    onTap(c->getChildByName("left_arrow"), this, &MoreGames::leftArrow);
    onTap(c->getChildByName("right_arrow"), this, &MoreGames::rightArrow);
    if (auto* s = strip())
        if (auto* bg = s->getChildByName("bg")) {
            bg->setMouseEnabled(false);
            bg->setMouseChildren(false);
        }
}

void MoreGames::feedLoaded(Download reply) {
    if (!reply.ok) {
        stage::logInfo("more games: the feed did not load (" + reply.error + "); the tiles stay empty");
        return;
    }
    auto games = parseGamesFeed(reply.body, TOTAL_GAMES);
    for (int i = 0; i < TOTAL_GAMES; ++i) {
        imagesArray[i] = games[i].image;
        linksArray[i] = games[i].link;
    }
    loadTile(0);
}

void MoreGames::loadTile(int n) {
    // An empty address fails like any other (and stops the later tiles with it). The picture is
    // decoded off the game thread and comes shrunk to the tile, so a big one costs no frame and
    // holds no memory beyond what shows.
    fetchPicture(*this, imagesArray[n], int(kTileSide),
                 [this, n](Download r, stage::Image img) { tileLoaded(n, std::move(r), std::move(img)); });
}

void MoreGames::tileLoaded(int n, Download reply, stage::Image img) {
    if (!reply.ok || img.empty()) {
        stage::logInfo("more games: tile " + std::to_string(n) + " did not load (" + reply.error +
                       "); the later tiles stay empty");
        return;
    }
    pictures_.push_back(std::make_shared<const stage::Image>(std::move(img)));
    showTile(n);
    if (pictures_.size() == 1) {
        auto waiters = std::move(tileWaiters_);
        tileWaiters_.clear();
        for (auto& [owner, fn] : waiters)
            if (!owner.expired() && fn) fn();
    }
    ++currentImage;
    if (currentImage < TOTAL_GAMES) loadTile(currentImage);
    else adLoaded2 = true;
}

void MoreGames::whenTiles(const stage::Object& owner, std::function<void()> fn) {
    if (hasTiles()) {
        if (fn) fn();
        return;
    }
    // Buttons come and go with their frames: the gone ones are dropped as new ones wait.
    std::erase_if(tileWaiters_, [](const auto& w) { return w.first.expired(); });
    tileWaiters_.emplace_back(owner.aliveToken(), std::move(fn));
}

void MoreGames::showTile(int n) {
    stage::Node* s = strip();
    stage::Node* tile = s ? s->getChildByName(tileName(n)) : nullptr;
    if (!tile || tile->getChildByName("picture")) return;
    auto bitmap = std::make_shared<stage::Bitmap>(pictures_[n]);
    bitmap->setName("picture");
    bitmap->setPos(-pictures_[n]->width / 2.0, -pictures_[n]->height / 2.0);
    // The picture is what the tap finds; the tile (its parent) hears it.
    tile->addChild(bitmap);
    onTap(tile, this, &MoreGames::tileTapped);
}

void MoreGames::tileTapped(stage::Event& e) {
    stage::Node* tile = e.current ? e.current : e.target;
    if (!tile) return;
    int n = nameNumber(tile->name(), 1);
    if (n < 0 || n >= TOTAL_GAMES) return;
    Data::playButtonSound();
    const std::string& link = linksArray[n];
    // Only web pages leave from a tile: the feed comes from outside and names anything it likes.
    if (!isWebAddress(link)) {
        stage::logInfo("more games: tile " + std::to_string(n) + " links to no web page; nothing opens");
        return;
    }
    openOutside(link);
}

void MoreGames::setPage(bool second) {
    stage::Node* c = carousel();
    if (!c) return;
    if (auto* d = dynamic_cast<stage::Clip*>(c->getChildByName("dots"))) d->gotoAndStop(second ? 2 : 1);
    // The arrow that has nowhere to go rests pale (it still shrinks under a finger).
    if (auto* l = c->getChildByName("left_arrow")) l->setAlpha(second ? 0.4 : 1);
    if (auto* r = c->getChildByName("right_arrow")) r->setAlpha(second ? 1 : 0.4);
}

void MoreGames::leftArrow() { turnPage(true); }

void MoreGames::rightArrow() { turnPage(false); }

// Each arrow moves the strip only from its own page and only while no turn is running, so a
// quick second tap does nothing.
void MoreGames::turnPage(bool toSecond) {
    stage::Node* s = strip();
    double from = toSecond ? kPageOne : kPageTwo;
    if (!s || !tweenEnded || std::abs(s->x() - from) > 0.5) return;
    Data::playButtonSound();
    tweenEnded = false;
    setPage(toSecond);
    pageTween_ = s->stage()->tween(this, s, stage::Prop::X, toSecond ? kPageTwo : kPageOne,
                                   stage::Duration::seconds(0.5));
    pageTween_.onComplete([this] { tweenEnded = true; });
}

void MoreGames::showCarousel(bool shade, stage::Object* owner, std::function<void()> onClose) {
    attach();
    stage::Node* c = carousel();
    if (!c) return;
    if (auto* s = c->getChildByName("shade")) s->setVisible(shade);
    closeOwner_ = owner ? owner->aliveToken() : std::weak_ptr<void>{};
    onClose_ = owner ? std::move(onClose) : std::function<void()>{};
    c->setVisible(true);
}

void MoreGames::hideCarousel() {
    closeOwner_.reset();
    onClose_ = {};
    if (stage::Clip* root = root_.get())
        if (auto* b = root->getChildByName("blur")) b->setVisible(true);
    if (auto* c = carousel()) {
        c->setVisible(false);
        if (auto* s = c->getChildByName("shade")) s->setVisible(true);
    }
}

void MoreGames::closeTapped() {
    Data::playButtonSound();
    Data::playPanelSound();
    auto hook = std::move(onClose_);
    bool ownerAlive = !closeOwner_.expired();
    hideCarousel();
    if (hook && ownerAlive) hook();
}

void MoreGames::showRate() {
    attach();
    stage::Node* p = prompt_.get();
    if (!p || rated) return;
    p->setVisible(true);
    Data::playPanelSound();
    onTap(p->getChildByName("later"), this, &MoreGames::laterTapped);
    onTap(p->getChildByName("rate"), this, &MoreGames::rateTapped);
}

void MoreGames::laterTapped() {
    Data::playButtonSound();
    if (auto* p = prompt_.get()) p->setVisible(false);
}

void MoreGames::rateTapped() {
    Data::playButtonSound();
    if (auto* p = prompt_.get()) p->setVisible(false);
    openOutside(setting("rate_url"));
}

}  // namespace glimmer
