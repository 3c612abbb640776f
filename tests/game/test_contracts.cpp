/*
 * Loads scene files through the stage library and checks what it reports. The first test takes the
 * real assets with the game's classes registered and wants neither load errors nor contract
 * complaints. The other two write small faulty scenes into a fresh temporary directory, load them
 * and look for pieces of text in the messages, then remove the directory as their last statement.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "root/registry.h"
#include "game_fixture.h"
#include "stage/library.h"

TEST(Content, RealScenesLoadCleanAndMeetEveryControllersContract) {
    stage::Stage st;
    stage::Library lib(st);
    glimmer::registerClasses(lib);
    std::vector<std::string> errors;
    lib.loadDir(std::string(GLIMMER_ASSETS) + "/scenes", std::string(GLIMMER_ASSETS) + "/art", &errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    // ADD_FAILURE does not stop the test, so one run lists the load errors and the contract
    // complaints together.
    for (auto& m : lib.checkContracts()) ADD_FAILURE() << m;
    const stage::Symbol* main = lib.symbol("MainClass");
    // Fatal, because the lines below read through main.
    ASSERT_NE(main, nullptr);
    EXPECT_GE(main->timeline->totalFrames, 22);
    for (const char* label : {"TS", "LS", "LSRUN", "Replay", "view", "promo", "game", "eating", "catch", "stable",
                              "horse", "makeup", "girl", "decoration"}) {
        bool found = false;
        for (auto& l : main->timeline->labels) found |= l.name == label;
        EXPECT_TRUE(found) << "outer label " << label;
    }
}

TEST(Content, ContractCheckListsEveryMissingNodeOfABrokenScene) {
    // mkdtemp writes the final name into its argument, so the template has to be a writable array.
    char tpl[] = "/tmp/glimmer-contract-XXXXXX";
    std::string dir = mkdtemp(tpl);
    std::ofstream(dir + "/broken.xml") << R"(<scenes>
      <symbol name="Panel" class="Settings" frames="2">
        <layer><use name="musicSlider" symbol="Track"/><rect name="star_1" w="10" h="10"/></layer>
      </symbol>
      <symbol name="Track"><layer><rect name="knob" w="10" h="10"/></layer></symbol>
    </scenes>)";
    stage::Stage st;
    stage::Library lib(st);
    std::vector<std::string> errors;
    EXPECT_TRUE(lib.loadDir(dir, dir, &errors));
    // Track holds just a knob, so musicSlider/slider fails at its second step; star_2 and back are
    // nowhere in Panel. Four paths less star_1 leave three messages, in the order asked.
    auto missing = lib.checkContract("Settings", {"musicSlider/slider", "star_1", "star_2", "back"});
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_NE(missing[0].find("musicSlider/slider"), std::string::npos);
    EXPECT_NE(missing[0].find("broken.xml"), std::string::npos);
    EXPECT_NE(missing[1].find("star_2"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Content, LoaderErrorsNameTheFileSymbolFrameAndNode) {
    char tpl[] = "/tmp/glimmer-scenes-XXXXXX";
    std::string dir = mkdtemp(tpl);
    std::ofstream(dir + "/bad.xml") << R"(<scenes>
      <symbol name="A" frames="3">
        <layer>
          <use name="ghost" symbol="Nope" from="2" to="3"/>
          <art name="pic" src="missing.svg"/>
          <rect name="r" w="wide" h="3" from="2" to="9"/>
          <text name="t" colour="#fff">x</text>
        </layer>
        <label frame="7" name="late"/>
      </symbol>
    </scenes>)";
    std::ofstream(dir + "/notxml.xml") << "<scenes><symbol";
    stage::Stage st;
    stage::Library lib(st);
    std::vector<std::string> errors;
    EXPECT_FALSE(lib.loadDir(dir, dir, &errors));
    // Both fragments must occur in the same message, so the right complaint about the wrong node
    // does not count.
    auto has = [&](const char* a, const char* b) {
        for (auto& e : errors)
            if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("bad.xml: symbol 'A', frame 2, node 'ghost'", "unknown symbol 'Nope'"));
    EXPECT_TRUE(has("node 'pic'", "missing.svg"));
    EXPECT_TRUE(has("node 'r'", "not a number"));
    EXPECT_TRUE(has("node 'r'", "outside the timeline"));
    EXPECT_TRUE(has("node 't'", "unknown attribute 'colour'"));
    EXPECT_TRUE(has("label 'late'", "outside"));
    EXPECT_TRUE(has("notxml.xml", "not valid XML"));
    // In play the good parts still work and bad references draw nothing.
    auto a = lib.create("A");
    ASSERT_NE(a, nullptr);
    // Frame 2 lies inside ghost's span of 2 to 3, so the null below comes from the unknown symbol
    // and not from the frame.
    static_cast<stage::Clip*>(a.get())->gotoAndStop(2);
    EXPECT_EQ(a->getChildByName("ghost"), nullptr);
    std::filesystem::remove_all(dir);
}
