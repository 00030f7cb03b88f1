// The children on the parents' page, on the real scene with the children's list and their
// progress files in the test's own folder: a tab for each child, adding one (up to six), their
// card (name typed, picture chosen from the grid, removal after a question) and each child's
// own chart.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/asset.h"
#include "framework/profiles.h"
#include "framework/progress_store.h"
#include "menus/gui_parents_page.h"
#include "tests/menus/menus_fixture.h"

using namespace bs;

namespace {

std::time_t FixedClock() { return 1781524800; }  // noon, 2026-06-15 UTC

class ParentsProfilesTest : public MenusTest {
protected:
    void ChooseRunOptions(RunOptions& options) override {
        MenusTest::ChooseRunOptions(options);
        options.progressFile = TempDir() + "/progress.json";
    }
    void SetUp() override {
        Progress::SetClock(&FixedClock);
        MenusTest::SetUp();
        null.platform.platform = RuntimePlatform::Android;  // no window-size screen on the way
    }
    void TearDown() override {
        Profiles::Close();
        Progress::Close();
        Progress::SetClock(nullptr);
        MenusTest::TearDown();
    }
    GUIParentsPage* Open() {
        Launch("ParentsPage");
        return Find<GUIParentsPage>();
    }
    // The tab after the last child's: the one that adds a child.
    void TapAdd(GUIParentsPage* page) { TapRect(page->RectTab(Profiles::Count())); }
    void TypeAndRun(const char* text) {
        null.input.Type(text);
        RunFrames(2);
    }
    void Press(bs::Key key) {
        PressKey(key);
        RunFrames(2);
    }
    int PictureIndex(const char* key) const {
        for (size_t i = 0; i < Profiles::PICTURES.size(); ++i)
            if (std::string(Profiles::PICTURES[i]) == key) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ParentsProfilesTest, AChildIsAddedNamedGivenAPictureAndRemovedAfterTheQuestion) {
    GUIParentsPage* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Profiles::Count(), 1);
    const int first = Profiles::CurrentId();
    EXPECT_EQ(page->ShownChild(), first);

    // Adding opens the new child's card, with a picture no other child has.
    TapAdd(page);
    ASSERT_EQ(Profiles::Count(), 2);
    const int id = Profiles::All()[1].id;
    EXPECT_EQ(page->ShownChild(), id);
    ASSERT_TRUE(page->Card().IsOpen());
    EXPECT_EQ(page->Card().ChildId(), id);
    EXPECT_NE(Profiles::Find(id)->picture, Profiles::Find(first)->picture);

    // The name: typed, a letter taken back, kept with Enter; the name shows on the page.
    TapRect(page->Card().RectRow(ParentsChildCard::Row::Name));
    ASSERT_TRUE(page->Card().IsEditingName());
    TypeAndRun("Miaa");
    Press(Key::Backspace);
    Press(Key::Enter);
    EXPECT_FALSE(page->Card().IsEditingName());
    EXPECT_EQ(Profiles::Find(id)->name, "Mia");
    // Escape while typing gives the typing up: the name stays as it was.
    TapRect(page->Card().RectRow(ParentsChildCard::Row::Name));
    TypeAndRun(" Rose");
    Press(Key::Escape);
    EXPECT_EQ(Profiles::Find(id)->name, "Mia");
    EXPECT_TRUE(page->Card().IsOpen()) << "Escape closed the typing, not the card";

    // The picture from the grid.
    TapRect(page->Card().RectPicture());
    ASSERT_TRUE(page->Card().IsChoosingPicture());
    const int owl = PictureIndex("animal-owl");
    ASSERT_GE(owl, 0);
    TapRect(page->Card().RectGridCell(owl));
    EXPECT_FALSE(page->Card().IsChoosingPicture());
    EXPECT_EQ(Profiles::Find(id)->picture, "animal-owl");
    TapRect(page->Card().RectClose());
    EXPECT_FALSE(page->Card().IsOpen());
    EXPECT_TRUE(null.renderer.DrewText("Mia")) << "the shown child's name at the top of the page";

    // Kept across a restart: the list is on disk.
    Restart();
    page = Open();
    ASSERT_EQ(Profiles::Count(), 2);
    EXPECT_EQ(Profiles::Find(id)->name, "Mia");
    EXPECT_EQ(Profiles::Find(id)->picture, "animal-owl");

    // Removing asks first; No keeps the child.
    TapRect(page->RectTab(1));
    EXPECT_EQ(page->ShownChild(), id);
    TapRect(page->RectChild());
    ASSERT_TRUE(page->Card().IsOpen());
    TapRect(page->Card().RectRow(ParentsChildCard::Row::Remove));
    ASSERT_TRUE(page->Card().IsConfirmingRemove());
    EXPECT_EQ(Profiles::Count(), 2) << "the button only asks";
    TapRect(page->Card().RectConfirmNo());
    EXPECT_FALSE(page->Card().IsConfirmingRemove());
    EXPECT_EQ(Profiles::Count(), 2);
    TapRect(page->Card().RectRow(ParentsChildCard::Row::Remove));
    TapRect(page->Card().RectConfirmYes());
    EXPECT_EQ(Profiles::Count(), 1);
    EXPECT_EQ(Profiles::Find(id), nullptr);
    EXPECT_FALSE(page->Card().IsOpen());
    EXPECT_EQ(page->ShownChild(), first) << "the page shows a child who is still there";
    EXPECT_EQ(Scene(), "ParentsPage");
}

TEST_F(ParentsProfilesTest, SixChildrenAtMostAndTheLastChildStays) {
    GUIParentsPage* page = Open();
    ASSERT_NE(page, nullptr);
    // With one child the removal takes no tap.
    TapRect(page->RectChild());
    ASSERT_TRUE(page->Card().IsOpen());
    TapRect(page->Card().RectRow(ParentsChildCard::Row::Remove));
    EXPECT_FALSE(page->Card().IsConfirmingRemove());
    EXPECT_EQ(Profiles::Count(), 1);
    TapRect(page->Card().RectClose());

    for (int n = 2; n <= Profiles::MAX_PROFILES; ++n) {
        TapAdd(page);
        ASSERT_EQ(Profiles::Count(), n);
        TapRect(page->Card().RectClose());
    }
    // The adding tab is gone: its place takes nothing.
    TapRect(page->RectTab(Profiles::MAX_PROFILES));
    EXPECT_EQ(Profiles::Count(), Profiles::MAX_PROFILES);
    EXPECT_FALSE(page->Card().IsOpen());
    // Every child has a tab that shows their page, each with a picture of their own.
    for (int i = 0; i < Profiles::MAX_PROFILES; ++i) {
        TapRect(page->RectTab(i));
        EXPECT_EQ(page->ShownChild(), Profiles::All()[static_cast<size_t>(i)].id);
        for (int j = 0; j < i; ++j) EXPECT_NE(Profiles::All()[static_cast<size_t>(i)].picture, Profiles::All()[static_cast<size_t>(j)].picture);
    }
}

TEST_F(ParentsProfilesTest, EachChildsPageShowsTheirOwnProgressAndTheResetErasesOnlyTheirs) {
    // The first child plays and wins five rounds today; the second has never played.
    for (int i = 0; i < 5; ++i) Progress::RecordWin(Progress::MinigameIndex("Memory"), 0, 12.5f);
    const int first = Profiles::CurrentId();
    const int second = Profiles::Add();
    ASSERT_NE(second, 0);
    GUIParentsPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ChartTop(), 5);

    TapRect(page->RectTab(1));
    ASSERT_EQ(page->ShownChild(), second);
    EXPECT_EQ(page->ChartTop(), 1) << "the second child has won nothing";
    // The second child's reset leaves the first child's rounds alone.
    TapRect(page->RectReset());
    ASSERT_TRUE(page->IsConfirmingReset());
    TapRect(page->RectConfirmYes());
    EXPECT_EQ(Profiles::CurrentId(), first) << "the child playing is still the one who played";
    EXPECT_EQ(Progress::RoundsWon(Progress::MinigameIndex("Memory"), 0), 5);

    TapRect(page->RectTab(0));
    EXPECT_EQ(page->ChartTop(), 5);
    TapRect(page->RectReset());
    TapRect(page->RectConfirmYes());
    EXPECT_EQ(page->ChartTop(), 1);
    EXPECT_EQ(Progress::RoundsWon(Progress::MinigameIndex("Memory"), 0), 0);
}

TEST_F(ParentsProfilesTest, ANameTakesNoMoreThanItsLimitAndNoLineBreak) {
    GUIParentsPage* page = Open();
    ASSERT_NE(page, nullptr);
    TapRect(page->RectChild());
    TapRect(page->Card().RectRow(ParentsChildCard::Row::Name));
    // A paste with a line break, then far more than a name: cut on a whole character.
    TypeAndRun("Zo\xC3\xAB\nAnna");
    TypeAndRun("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    TypeAndRun("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    TapRect(page->Card().RectNameDone());
    const std::string name = Profiles::Find(Profiles::CurrentId())->name;
    EXPECT_EQ(name.find('\n'), std::string::npos);
    EXPECT_EQ(name.rfind("Zo\xC3\xAB" "Anna", 0), 0u) << name;
    EXPECT_EQ(NameBox::CountCharacters(name), Profiles::MAX_NAME_CHARACTERS) << name;
}

TEST_F(ParentsProfilesTest, EveryPictureOnOfferIsDrawn) {
    for (const char* key : Profiles::PICTURES) {
        EXPECT_TRUE(Profiles::IsPictureKey(key)) << key;
        const auto file = std::filesystem::path(AssetRegistry::ContentRoot()) / "textures" / (Profiles::PictureTexture(key) + ".svg");
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}

}  // namespace
