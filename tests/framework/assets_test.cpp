/*
 * Checks how singletons backed by a template are found, loaded and validated, using the shipped
 * Assets and two small types declared here. Each test goes through Instance() and then judges the
 * returned pointer and the error log. What Instance() finds is kept between calls, a failure
 * included, so the fixture resets that shared state before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "framework/assets.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

class Gadget : public SingletonTemplate {
    BS_COMPONENT(Gadget, SingletonTemplate)
public:
    std::vector<AudioClip*> clips;
    static Gadget* Instance() { return GetSingletonTemplateComponent<Gadget>("TestGadget"); }
};
BS_REGISTER_COMPONENT(Gadget);
void Gadget::DescribeFields(TypeBuilder<Gadget>& t) { t.Field("clips", &Gadget::clips); }

class Unplaced : public SingletonTemplate {
    BS_COMPONENT(Unplaced, SingletonTemplate)
public:
    static Unplaced* Instance() { return GetSingletonTemplateComponent<Unplaced>("NoSuchTemplate"); }
};
BS_REGISTER_COMPONENT(Unplaced);
void Unplaced::DescribeFields(TypeBuilder<Unplaced>&) {}

class AssetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SingletonTemplate::ResetForTests();
    }
};

TEST_F(AssetsTest, TheShippedAssetsTemplateIsCompleteAndValid) {
    Assets* assets = Assets::Instance();
    ASSERT_NE(assets, nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(Assets::Instance(), assets);
    EXPECT_TRUE(assets->IsInitialized());
    ASSERT_NE(assets->guiSkin(), nullptr);
    EXPECT_EQ(assets->guiSkin()->customStyles.size(), 30u);
    EXPECT_GE(assets->sprites.size(), 24u);
}

TEST_F(AssetsTest, TheSkinCopyIsMadeOnceAndTheAuthoredSkinStaysAsItWas) {
    Assets* assets = Assets::Instance();
    GuiSkin* first = assets->guiSkin();
    const int authored = assets->globalGuiSkin->customStyles[7].fontSize;
    // The write goes through the copy, so the tripled size must be read back from guiSkin() while
    // globalGuiSkin still gives the authored one.
    first->customStyles[7].fontSize = authored * 3;
    EXPECT_EQ(Assets::Instance()->guiSkin(), first);
    EXPECT_EQ(Assets::Instance()->guiSkin()->customStyles[7].fontSize, authored * 3);
    EXPECT_EQ(assets->globalGuiSkin->customStyles[7].fontSize, authored);
}

TEST_F(AssetsTest, ASingletonIsLoadedAndValidatedOnceEvenWhenItsSetUpIsWrong) {
    // The content root has to be switched before the first Instance() call, because a later call
    // returns what the first one found.
    AssetRegistry::SetContentRoot(BRAINSPROUTS_SOURCE_DIR "/tests/framework/content");
    Gadget* g = Gadget::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Gadget::Instance(), g);
    // The whole log is compared, so a second validation by the second Instance() call would add a
    // line and fail here.
    EXPECT_EQ(log.Errors(), std::vector<std::string>(
                                {"clips array empty in Gadget on object TestGadget. Make sure you have filled the array in Inspector"}));
}

TEST_F(AssetsTest, AMissingTemplateIsReportedOnceAndNeverLoadedAgain) {
    EXPECT_EQ(Unplaced::Instance(), nullptr);
    EXPECT_EQ(Unplaced::Instance(), nullptr);
    // Two calls and one message: the failed lookup is remembered as well, although both calls
    // return null.
    EXPECT_EQ(log.Errors(), std::vector<std::string>({"Template 'NoSuchTemplate' has not been found in Resources folder!"}));
}

}  // namespace
