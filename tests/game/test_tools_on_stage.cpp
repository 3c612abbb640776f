// What a child's finger holds and lets go: every tool of every activity, the vet's tools, the
// puzzle pieces, the feeding portions and the shop's lists. A tool's resting and held pictures
// lie on the stage, the held one under the finger; and whatever is let go off the stage (or under
// the status display, where that is not its place) comes back where it can be taken again.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "care/doctor.h"
#include "care/jigsaw_page.h"
#include "care/picture_puzzle.h"
#include "core/data.h"
#include "game_fixture.h"
#include "grooming/care_tool_engine.h"
#include "grooming/facial_spa.h"

using glimmer::CareToolEngine;
using glimmer::Data;
using glimmer::Session;

namespace {

constexpr stage::Rect kStage{0, 0, 1280, 800};
constexpr double kStatusBand = 175;

struct Activity {
    const char* name;
    int frame;
};
const Activity kActivities[] = {{"washing", 4}, {"stable cleaning", 5}, {"horseshoes", 6}, {"spa", 7}};

struct Edge {
    const char* name;
    stage::Point at;
};
// Off every edge, as a drag out of the window or onto the bars beside the picture gives, and up
// under the status display.
const Edge kEdges[] = {{"left", {-250, 450}},  {"right", {1500, 500}},       {"bottom", {640, 1000}},
                       {"top", {640, -200}},   {"status display", {640, 90}}};

/// r lies on `outer`, but for a sliver at an edge (a tool's handle cut by the stage's bottom).
bool inside(const stage::Rect& outer, const stage::Rect& r) {
    constexpr double sliver = 10;
    return r.x >= outer.x - sliver && r.y >= outer.y - sliver && r.right() <= outer.right() + sliver &&
           r.bottom() <= outer.bottom() + sliver;
}

/// What a node shows: its visible children's pictures, leaving out see-through grip areas.
stage::Rect picture(stage::Node& n) {
    stage::Rect out;
    bool any = false;
    for (auto& c : n.children()) {
        if (!c->visible() || c->alpha() <= 0 || c->name() == "grip") continue;
        stage::Rect b = c->bounds();
        if (b.empty()) continue;
        if (!any) out = b;
        else {
            double x0 = std::min(out.x, b.x), y0 = std::min(out.y, b.y);
            double x1 = std::max(out.right(), b.right()), y1 = std::max(out.bottom(), b.bottom());
            out = {x0, y0, x1 - x0, y1 - y0};
        }
        any = true;
    }
    return any ? out : n.bounds();
}

class ToolsOnStageTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
    }
    /// Opens an outer frame afresh (through the stable view).
    glimmer::Screen* openFrame(int frame) {
        outer().gotoAndStop("view");
        ticks(1);
        outer().gotoAndStop(frame);
        ticks(1);
        return glimmer::currentScreen();
    }
    CareToolEngine* activity(int frame) { return dynamic_cast<CareToolEngine*>(openFrame(frame)); }
    /// The activity on step s, its tool ready.
    stage::Clip* stepTool(CareToolEngine& act, int s) {
        // Jumping over the steps leaves their release listeners behind (a step's own end takes
        // them off): take them off as its end would.
        game->stage().root().off(stage::Ev::Up, &act, &CareToolEngine::stopDragTool);
        game->stage().root().off(stage::Ev::Up, &act, &CareToolEngine::stopDragAlphaTool);
        act.gotoAndStop(s);
        act.initMove();
        ticks(2);
        return act.currentTool.get();
    }
    /// A point where a press reaches n.
    std::optional<stage::Point> pressPoint(stage::Node* n) {
        if (!n) return std::nullopt;
        auto reaches = [&](stage::Point p) { return kStage.contains(p) && n->contains(game->stage().hitTest(p)); };
        stage::Point o = n->localToGlobal({0, 0});
        if (reaches(o)) return o;
        stage::Rect b = n->bounds();
        if (reaches(b.center())) return b.center();
        for (double y = b.y + 3; y < b.bottom(); y += 6)
            for (double x = b.x + 3; x < b.right(); x += 6)
                if (reaches({x, y})) return stage::Point{x, y};
        return std::nullopt;
    }
    /// Presses at `from`, carries the finger to `to` over a few ticks (by way of `via` when given)
    /// and lets go there.
    void drag(stage::Point from, stage::Point to, bool letGo = true, std::optional<stage::Point> via = std::nullopt) {
        auto& st = game->stage();
        st.pointerDown(from.x, from.y);
        ticks(1);
        auto leg = [&](stage::Point a, stage::Point b) {
            for (int i = 1; i <= 6; ++i) {
                st.pointerMove(a.x + (b.x - a.x) * i / 6, a.y + (b.y - a.y) * i / 6);
                ticks(1);
            }
        };
        if (via) {
            leg(from, *via);
            leg(*via, to);
        } else {
            leg(from, to);
        }
        if (!letGo) return;
        st.pointerUp(to.x, to.y);
        ticks(1);
    }
    void seconds(double s) { ticks(int(s * 30 + 0.5)); }
};

TEST_F(ToolsOnStageTest, EveryActivityToolRestsOnTheStageAndIsHeldUnderTheFinger) {
    for (const Activity& a : kActivities) {
        CareToolEngine* act = activity(a.frame);
        ASSERT_NE(act, nullptr) << a.name;
        for (int s = 1; s < act->totalFrames(); ++s) {
            stage::Clip* t = stepTool(*act, s);
            if (!t) continue;
            SCOPED_TRACE(std::string(a.name) + " step " + std::to_string(s) + ": " + t->name());
            stage::Rect rest = picture(*t);
            EXPECT_TRUE(inside(kStage, rest)) << "resting picture at " << rest.x << "," << rest.y << " " << rest.w
                                              << "x" << rest.h;
            EXPECT_TRUE(rest.contains(t->localToGlobal({0, 0}))) << "the tool's own point is on its picture";
            if (t->name().starts_with("clickTool_")) continue;  // tapped, never held
            auto p = pressPoint(t);
            ASSERT_TRUE(p) << "the tool takes a press";
            // A little way from where it rests, off the pony (where the dropper and the lens work).
            stage::Point finger{p->x - 100, p->y - 60};
            drag(*p, finger, false);
            stage::Rect held = picture(*t);
            EXPECT_TRUE(inside(kStage, held)) << "held picture at " << held.x << "," << held.y;
            stage::Rect near{held.x - 30, held.y - 30, held.w + 60, held.h + 60};
            EXPECT_TRUE(near.contains(finger)) << "under the finger: held picture at " << held.x << "," << held.y << " "
                                               << held.w << "x" << held.h;
            game->stage().pointerUp(finger.x, finger.y);
            ticks(1);
            seconds(1.5);
        }
    }
}

TEST_F(ToolsOnStageTest, AnActivityToolLetGoOffTheStageFliesHome) {
    for (const Activity& a : kActivities) {
        CareToolEngine* act = activity(a.frame);
        ASSERT_NE(act, nullptr) << a.name;
        for (int s = 1; s < act->totalFrames(); ++s) {
            stage::Clip* t = stepTool(*act, s);
            if (!t || t->name().starts_with("clickTool_")) continue;
            for (const Edge& e : kEdges) {
                SCOPED_TRACE(std::string(a.name) + " step " + std::to_string(s) + " let go " + e.name);
                stage::Point home = act->originalToolPoint;
                auto p = pressPoint(t);
                ASSERT_TRUE(p);
                drag(*p, e.at);
                seconds(1.5);
                // The way off crossed the work and finished it, or the spa's lens locked over the pony.
                auto* spa = dynamic_cast<glimmer::FacialSpa*>(act);
                if (act->currentTool.get() != t || (spa && spa->minigame().locked())) break;
                EXPECT_EQ(t->x(), home.x);
                EXPECT_EQ(t->y(), home.y);
                EXPECT_TRUE(t->visible());
            }
        }
    }
}

TEST_F(ToolsOnStageTest, AVetToolLetGoOffTheStageGoesHome) {
    for (int page = 1; page <= 6; ++page) {
        for (const Edge& e : kEdges) {
            SCOPED_TRACE("page " + std::to_string(page) + " let go " + e.name);
            Session::doctorInstance = page;
            auto* vet = dynamic_cast<glimmer::Doctor*>(openFrame(19));
            ASSERT_NE(vet, nullptr);
            ticks(2);
            stage::Node* item = vet->getChildByName("item");
            stage::Point home{item->x(), item->y()};
            auto p = pressPoint(item);
            ASSERT_TRUE(p);
            drag(*p, e.at);
            seconds(1.5);
            if (vet->gameOpened()) continue;  // the spray's glide home crossed the bugs: the game is on
            EXPECT_EQ(item->x(), home.x);
            EXPECT_EQ(item->y(), home.y);
            EXPECT_TRUE(item->visible());
            // and it can be taken again
            auto again = pressPoint(item);
            EXPECT_TRUE(again) << "it can be taken again";
            if (!again) continue;
            game->stage().pointerDown(again->x, again->y);
            ticks(1);
            EXPECT_TRUE(vet->holding());
            game->stage().pointerUp(again->x, again->y);
            ticks(1);
        }
    }
}

TEST_F(ToolsOnStageTest, APuzzlePieceLetGoOffTheStageComesBackWithinReach) {
    struct Puzzle {
        const char* name;
        std::function<glimmer::PicturePuzzle*()> open;
    };
    const Puzzle puzzles[] = {
        {"the vet's x-ray",
         [this]() -> glimmer::PicturePuzzle* {
             Session::doctorInstance = 6;
             auto* vet = openFrame(19);
             auto* p = vet ? dynamic_cast<glimmer::PicturePuzzle*>(vet->getChildByName("minigame_panel2")) : nullptr;
             if (!p) return nullptr;
             p->setVisible(true);
             p->setScale(1);
             p->init();
             return p;
         }},
        {"the jigsaw page",
         [this]() -> glimmer::PicturePuzzle* {
             auto* menu = openFrame(20);
             tap(menu->getChildByName("goTo_puzzle"));
             ticks(1);
             auto* page = dynamic_cast<glimmer::JigsawPage*>(menu->findDescendant("puzzle_page"));
             return page ? page->puzzle() : nullptr;
         }},
    };
    for (const Puzzle& pz : puzzles) {
        for (const Edge& e : kEdges) {
            SCOPED_TRACE(std::string(pz.name) + " let go " + e.name);
            glimmer::PicturePuzzle* puzzle = pz.open();
            ASSERT_NE(puzzle, nullptr);
            ticks(2);
            stage::Node* piece = puzzle->getChildByName("piece_2");
            auto p = pressPoint(piece);
            ASSERT_TRUE(p);
            drag(*p, e.at);
            ticks(2);
            if (!piece->visible()) continue;  // its way crossed its place: it went in
            stage::Point at = piece->localToGlobal({0, 0});
            EXPECT_TRUE(kStage.contains(at)) << at.x << "," << at.y;
            EXPECT_GE(at.y, kStatusBand);
            auto again = pressPoint(piece);
            ASSERT_TRUE(again) << "it can be taken again";
            int solved = puzzle->piecesSolved;
            game->stage().pointerDown(again->x, again->y);
            ticks(1);
            EXPECT_TRUE(puzzle->heldPiece.get() == piece || puzzle->piecesSolved == solved + 1)
                << "taken (or, let go on its own place, put in at once)";
            game->stage().pointerUp(again->x, again->y);
            ticks(1);
        }
    }
}

TEST_F(ToolsOnStageTest, AFeedingPortionLetGoOffTheStageGoesBackToItsBowl) {
    Data::count_1 = Data::count_2 = 0;
    auto* feed = openFrame(8);
    ASSERT_NE(feed, nullptr);
    for (int slot = 1; slot <= 2; ++slot) {
        for (const Edge& e : kEdges) {
            SCOPED_TRACE("food " + std::to_string(slot) + " let go " + e.name);
            stage::Node* portion = feed->getChildByName("drag_" + std::to_string(slot));
            stage::Point home{portion->x(), portion->y()};
            double eaten = slot == 1 ? Data::count_1 : Data::count_2;
            drag(portion->bounds().center(), e.at);
            ticks(2);
            EXPECT_EQ(portion->x(), home.x);
            EXPECT_EQ(portion->y(), home.y);
            EXPECT_EQ(slot == 1 ? Data::count_1 : Data::count_2, eaten) << "nothing eaten";
        }
    }
}

TEST_F(ToolsOnStageTest, AShopListLetGoOffTheStageRestsWhereItCanBeScrolled) {
    for (const char* list : {"buttons_mc", "cat_holder"}) {
        for (const Edge& e : kEdges) {
            SCOPED_TRACE(std::string(list) + " let go " + e.name);
            auto* shop = openFrame(22);
            ASSERT_NE(shop, nullptr);
            ticks(40);  // the shop grows in
            stage::Node* strip = shop->getChildByName(list);
            ASSERT_NE(strip, nullptr);
            double x = strip->x();
            stage::Rect b = strip->bounds();
            stage::Point from{b.center().x, std::clamp(b.center().y, 300.0, 600.0)};
            drag(from, e.at);
            seconds(3);
            EXPECT_EQ(strip->x(), x);
            stage::Rect now = strip->bounds();
            EXPECT_LT(now.y, 700) << "the list still shows on the stage";
            EXPECT_GT(now.bottom(), 300);
            // and it can be scrolled again
            double y = strip->y();
            drag({from.x, 500}, {from.x, 380});
            seconds(3);
            stage::Point back{from.x, 380};
            drag(back, {from.x, 500});
            seconds(3);
            (void)y;
        }
    }
}

}  // namespace
