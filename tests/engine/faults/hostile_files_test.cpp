// Files the game reads but does not control: numbers beyond any range, names longer than the
// file system allows. Each gives one error line naming the file, and the run goes on.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/core/asset.h"
#include "engine/core/content_loader.h"
#include "engine/core/scene.h"
#include "engine/imgui/skin.h"
#include "engine/render/camera.h"
#include "engine/platform/preferences.h"
#include "tests/support/engine_fixture.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

// Gives the tests a way to place files under the temporary folder and to check the log. The error
// check counts everything logged so far, so tests that load several things clear the log before
// each load.
class HostileFilesTest : public EngineTest {
protected:
    void Write(const std::string& relative, const std::string& text) {
        const fs::path p = fs::path(TempDir()) / relative;
        // An ofstream doesn't create folders, so the parents must exist first.
        fs::create_directories(p.parent_path());
        // Opening truncates the file, so a later number replaces the text written for the previous
        // one.
        std::ofstream(p, std::ios::binary) << text;
    }
    // ASSERT returns from this helper alone: it protects the [0] below, but the calling test
    // carries on after a failure.
    void ExpectOneErrorNaming(const std::string& file) {
        ASSERT_EQ(log.Errors().size(), 1u) << file;
        EXPECT_NE(log.Errors()[0].find(file), std::string::npos) << log.Errors()[0];
    }
};

// Texts the parser reads as numbers it can't hold.
const char* const kHugeNumbers[] = {"1e400", "7775e777j3", "-1e400"};

TEST_F(HostileFilesTest, AHugeNumberInAnyJsonFileIsOneErrorNotACrash) {
    AssetRegistry::SetContentRoot(TempDir() + "/content");
    for (const char* number : kHugeNumbers) {
        SCOPED_TRACE(number);
        const std::string n = number;
        // The number is pasted in without quotes, giving for example "position": [1e400, 0], so
        // the parser itself meets it.
        Write("content/scenes/Huge.json", "{\"objects\": [{\"name\": \"A\", \"position\": [" + n + ", 0]}]}");
        Write("content/templates/Huge.json", "{\"objects\": [{\"name\": \"T\", \"scale\": [1, " + n + "]}]}");
        Write("content/skins/huge.json", "{\"button\": {\"fontSize\": " + n + "}}");
        Write("content/sprites/huge/manifest.json", "{\"unitsPerWorld\": " + n + ", \"sprites\": []}");
        // Each round reuses the same asset names, so results kept from the previous number must be
        // dropped or the new files would not be read.
        AssetRegistry::Clear();

        log.Clear();
        // The scene load still returns true despite its error, whereas the template below comes
        // back null.
        EXPECT_TRUE(LoadScene("Huge"));
        ExpectOneErrorNaming("Huge.json");
        log.Clear();
        EXPECT_EQ(AssetRegistry::GetTemplate("Huge"), nullptr);
        ExpectOneErrorNaming("templates/Huge.json");
        log.Clear();
        const GuiSkin* skin = AssetRegistry::Get<GuiSkin>("huge");
        ASSERT_NE(skin, nullptr);
        // A skin that can't be parsed is replaced by a placeholder, so callers get a usable
        // pointer instead of null.
        EXPECT_TRUE(skin->placeholder);
        ExpectOneErrorNaming("huge.json");
        log.Clear();
        AssetRegistry::Get<SpriteCollection>("huge");
        ExpectOneErrorNaming("manifest.json");
    }
}

TEST_F(HostileFilesTest, ADamagedPreferencesFileIsMovedAsideOnceAndTheNextStartIsClean) {
    const std::string path = TempDir() + "/preferences.json";
    for (const char* number : kHugeNumbers) {
        SCOPED_TRACE(number);
        std::ofstream(path) << "{\"sound\": 0, \"music\": " << number << "}";
        log.Clear();
        Prefs::Open(path);
        ExpectOneErrorNaming(path);
        // The file held a readable 0 for "sound"; getting the default 1 shows that the whole file
        // is discarded, not just the bad entry.
        EXPECT_EQ(Prefs::GetInt("sound", 1), 1) << "defaults are used";
        EXPECT_FALSE(fs::exists(path));
        Prefs::SetInt("sound", 0);
        // The damaged file has been moved away, so this save creates a new one, which the second
        // Open must read without an error.
        ASSERT_TRUE(Prefs::Save());
        log.Clear();
        Prefs::Open(path);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
        // Clears the path for the next number; the copies moved aside stay in the folder.
        fs::remove(path);
    }
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
    // There are three numbers, so three files are moved aside. The third gets the suffix -3, and
    // the first is still there under the plain name.
    EXPECT_TRUE(fs::exists(path + ".corrupt-3"));
}

TEST_F(HostileFilesTest, ANameTooLongForTheFileSystemIsMissingNotFatal) {
    // Common file systems limit a single name to 255 bytes, so 300 makes even the existence query
    // fail with an error rather than a plain "not found".
    const std::string longName(300, 'n');
    EXPECT_FALSE(SceneManager::SceneExists(longName));
    EXPECT_FALSE(AssetRegistry::TemplateExists(longName));
    EXPECT_EQ(AssetRegistry::GetTemplate(longName), nullptr);
    EXPECT_EQ(AssetRegistry::Get<Texture>("gui/" + longName), nullptr);
    EXPECT_EQ(AssetRegistry::Get<AudioClip>(longName), nullptr);
    EXPECT_EQ(AssetRegistry::Get<SpriteCollection>(longName), nullptr);
    EXPECT_EQ(AssetRegistry::Get<GuiSkin>(longName), nullptr);
    // The preferences in a folder whose name is too long: defaults, and a save that fails
    // with an error line instead of an exception.
    log.Clear();
    Prefs::Open(TempDir() + "/" + longName + "/preferences.json");
    EXPECT_EQ(Prefs::GetInt("sound", 1), 1);
    Prefs::SetInt("sound", 0);
    // Setting a value in memory works; the failure shows up only here, when the file has to be
    // written.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(log.Errors().empty());
}

// A number beyond what its field holds is pulled to the nearest end of the range, with one
// warning naming the file and the field; the rest loads as written.
TEST_F(HostileFilesTest, ANumberBeyondItsFieldIsClampedWithOneWarning) {
    AssetRegistry::SetContentRoot(TempDir() + "/content");
    // 1e58 and 99999999999 exceed an int's 2147483647, and 1e300 fits a double but not a float, so
    // the limits expected below depend on each field's type.
    Write("content/skins/wide.json",
          "{\"button\": {\"border\": [1e58, 2, 3, 4], \"padding\": [1, -1e58, 3, 4], \"fontSize\": 99999999999,"
          " \"outlineWidth\": 1e300}}");
    Write("content/scenes/Wide.json",
          "{\"objects\": [{\"name\": \"A\", \"position\": [1e300, 2, 0],"
          " \"components\": [{\"type\": \"Camera\", \"depth\": -99999999999, \"orthographicSize\": 3}]}]}");
    Write("content/sprites/wide/manifest.json", "{\"unitsPerWorld\": 1e58, \"sprites\": []}");

    const GuiSkin* skin = AssetRegistry::Get<GuiSkin>("wide");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->button.border, (RectOffset{INT_MAX, 2, 3, 4}));
    EXPECT_EQ(skin->button.padding, (RectOffset{1, INT_MIN, 3, 4}));
    EXPECT_EQ(skin->button.fontSize, INT_MAX);
    EXPECT_EQ(skin->button.outlineWidth, FLT_MAX);
    // One warning for each clamped number: border, padding, fontSize and outlineWidth. The
    // neighbouring values 2, 3 and 4 add none.
    EXPECT_EQ(log.Warnings().size(), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "wide.json: style 'button', field 'border': 1e+58")) << log.Warnings()[0];

    // Drops the skin's four warnings so that the scene's can be counted on their own.
    log.Clear();
    ASSERT_TRUE(LoadScene("Wide"));
    SceneObject* a = FindObject("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->localPosition.x, FLT_MAX);
    EXPECT_EQ(a->localPosition.y, 2);
    const Camera* camera = a->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->depth, INT_MIN);
    EXPECT_EQ(camera->orthographicSize, 3);
    // These come from position x and depth; y and orthographicSize are in range and keep their
    // written values.
    EXPECT_EQ(log.Warnings().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "field 'depth'"));

    log.Clear();
    AssetRegistry::Get<SpriteCollection>("wide");
    // unitsPerWorld is the only number in the manifest, and clamping it is a warning, not an
    // error.
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
