/*
 * Checks on real files how save files are named, written, read back, renamed, deleted and refused.
 * A scene must be loaded before the tests use IOUtils, because the current scene's name goes into
 * each path. The tests then compare three things: what the call returns, what lies in the
 * persistent data folder, and what the log captured. They count on that folder being empty when
 * they start, and several end by asking that it is empty again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/asset.h"
#include "engine/core/scene.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "tests/support/engine_fixture.h"
#include "persistence/io_utils.h"
#include "persistence/prefs_backup.h"

using namespace bs;
namespace fs = std::filesystem;

namespace {

class SaveFileTest : public EngineTest {
protected:
    // The order matters: the content root is set before LoadScene looks for UtilSceneA in it. A
    // failed ASSERT here makes GoogleTest skip the test body, so no test runs without a scene.
    void SetUp() override {
        EngineTest::SetUp();
        AssetRegistry::SetContentRoot(BRAINSPROUTS_SOURCE_DIR "/tests/util/content");
        ASSERT_TRUE(LoadScene("UtilSceneA"));
        data = Platform::Get().PersistentDataPath();
    }
    // Reads the bytes as they lie on disk, without dropping a byte order mark as IOUtils does. It
    // uses EXPECT because GoogleTest's ASSERT macros need a function that returns void.
    static std::string ReadRaw(const std::string& path) {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(path, text)) << path;
        return text;
    }
    std::string data;
};

TEST_F(SaveFileTest, EachSceneAndSuffixNamesItsOwnFile) {
    EXPECT_EQ(IOUtils::FileSuffixToPath(""), data + "/save_UtilSceneA.xml");
    EXPECT_EQ(IOUtils::FileSuffixToPath("2"), data + "/save_UtilSceneA2.xml");

    ASSERT_TRUE(IOUtils::SaveToFile("<a>plain</a>"));
    EXPECT_TRUE(fs::exists(data + "/save_UtilSceneA.xml"));
    EXPECT_TRUE(IOUtils::SaveFileExists());
    EXPECT_TRUE(IOUtils::SaveFileExists(""));
    EXPECT_FALSE(IOUtils::SaveFileExists("2"));
    ASSERT_TRUE(IOUtils::SaveToFile("<a>two</a>", "2"));

    // The same suffix in another scene is another file: "2" now means save_UtilSceneB2.xml, which
    // doesn't exist yet. Saving there must not touch the "2" of UtilSceneA, which is read again
    // below.
    ASSERT_TRUE(LoadScene("UtilSceneB"));
    EXPECT_EQ(IOUtils::FileSuffixToPath("2"), data + "/save_UtilSceneB2.xml");
    EXPECT_FALSE(IOUtils::SaveFileExists("2"));
    ASSERT_TRUE(IOUtils::SaveToFile("<b>other scene</b>", "2"));

    ASSERT_TRUE(LoadScene("UtilSceneA"));
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile(), "<a>plain</a>");
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("2"), "<a>two</a>");
    // Without a suffix only save_UtilSceneA.xml goes; the file with suffix "2" has to stay.
    IOUtils::DeleteSaveFile();
    EXPECT_FALSE(IOUtils::SaveFileExists());
    EXPECT_TRUE(IOUtils::SaveFileExists("2"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SaveFileTest, SavedTextComesBackAsItWas) {
    // A leading byte order mark, characters of two to four bytes, and mixed line ends with outer
    // whitespace: each could be changed by a careless text conversion.
    const std::string texts[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Score><n>3</n></Score>",
        "<s>Привет, 世界 &amp; 🌱</s>",
        "<root>\r\n  <a x='1'/>\n</root>\n",
    };
    for (const auto& text : texts) {
        ASSERT_TRUE(IOUtils::SaveToFile(text, "_t"));
        // Loading drops the three bytes of the mark and nothing else, so only the first text comes
        // back shorter than it was saved.
        const std::string body = text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
        EXPECT_EQ(IOUtils::LoadXMLDataFromFile("_t"), body);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SaveFileTest, RenamingMovesTheFileButNeverReplacesOne) {
    // A missing old file: nothing changes, nothing is said.
    EXPECT_TRUE(IOUtils::RenameSaveFile("old", "new"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(fs::is_empty(data));

    ASSERT_TRUE(IOUtils::SaveToFile("<old/>", "old"));
    EXPECT_TRUE(IOUtils::RenameSaveFile("old", "new"));
    EXPECT_FALSE(IOUtils::SaveFileExists("old"));
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("new"), "<old/>");

    // Now both names exist. The rename has to fail with one error and leave both files with their
    // own text, so no save is lost.
    ASSERT_TRUE(IOUtils::SaveToFile("<other/>", "old"));
    EXPECT_FALSE(IOUtils::RenameSaveFile("old", "new"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("old"), "<other/>");
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile("new"), "<old/>");
}

TEST_F(SaveFileTest, DeletingAMissingFileIsQuietAndAFailedDeleteIsInformation) {
    IOUtils::DeleteSaveFile("none");
    EXPECT_TRUE(log.Lines().empty());

    // A folder with something in it where the save file should be: the delete fails.
    const std::string path = IOUtils::FileSuffixToPath("busy");
    // This makes the save path itself a folder. The entry inside is needed, because an empty
    // folder could be removed like a file.
    fs::create_directories(path + "/inside");
    IOUtils::DeleteSaveFile("busy");
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_EQ(log.Infos().size(), 1u);
    EXPECT_NE(log.Infos()[0].find(path), std::string::npos) << log.Infos()[0];
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(SaveFileTest, DamagedSaveFilesAreReportedKeptAsideAndTreatedAsAbsent) {
    struct Case {
        const char* name;
        std::string text;
        std::string fragment;
    };
    // Columns count from 1. In "<save>Gr\xC3" the tag fills columns 1 to 6, G and r are 7 and 8,
    // so the unfinished letter is at column 9. The binary text gives its length, as a plain
    // literal would end at its first zero byte.
    const Case cases[] = {
        {"cut off", "<save><level>3</level><name>An", "malformed XML at line 1, column"},
        {"cut off inside a letter", "<save>Gr\xC3", "invalid UTF-8 at line 1, column 9"},
        {"empty", "", "malformed XML at line 1, column 1"},
        {"two roots", "<a/>\n<b/>", "malformed XML at line 2, column 1: a second root element"},
        {"text after the root", "<a/>tail", "text outside the root element"},
        {"binary", std::string("\x00\x01\x02", 3), "malformed XML"},
    };
    const std::string path = IOUtils::FileSuffixToPath("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Written past IOUtils on purpose: SaveToFile refuses text that isn't well-formed XML, so
        // it couldn't produce these files.
        ASSERT_TRUE(WriteFileAtomically(path, c.text, error)) << error;
        log.Clear();
        EXPECT_FALSE(IOUtils::LoadXMLDataFromFile().has_value());
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string line = log.Errors()[0];
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
        // The failed load has moved the file to the ".corrupt" name, so the save counts as absent
        // while its bytes are kept unchanged.
        EXPECT_FALSE(IOUtils::SaveFileExists());
        EXPECT_EQ(ReadRaw(path + ".corrupt"), c.text);
        // Removed so that the next case finds no older copy and the folder is empty at the end.
        fs::remove(path + ".corrupt");
    }
    // A missing file is no damage: nothing to keep aside.
    log.Clear();
    EXPECT_FALSE(IOUtils::LoadXMLDataFromFile("never").has_value());
    // A missing file still logs one error, unlike deleting a missing file, which logs nothing.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(SaveFileTest, TextThatIsNotXmlIsNotSaved) {
    ASSERT_TRUE(IOUtils::SaveToFile("<ok/>"));
    EXPECT_FALSE(IOUtils::SaveToFile("<broken>"));
    EXPECT_FALSE(IOUtils::SaveToFile("just words"));
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(IOUtils::LoadXMLDataFromFile(), "<ok/>") << "a refused save leaves the old file";
}

TEST_F(SaveFileTest, SuffixesThatCouldLeaveTheDataFolderAreRefused) {
    // For the first suffix the path would be data/save_UtilSceneA/../../escape.xml, which resolves
    // to escape.xml in this parent folder. The last check looks for it there.
    const std::string parent = fs::path(data).parent_path().string();
    for (const std::string& suffix : std::vector<std::string>{"/../../escape", "/x", "\\x", "..", "a..b", std::string("\0", 1)}) {
        SCOPED_TRACE(suffix);
        log.Clear();
        EXPECT_EQ(IOUtils::FileSuffixToPath(suffix), "");
        EXPECT_FALSE(IOUtils::SaveToFile("<x/>", suffix));
        EXPECT_FALSE(IOUtils::SaveFileExists(suffix));
        EXPECT_FALSE(IOUtils::LoadXMLDataFromFile(suffix).has_value());
        EXPECT_FALSE(IOUtils::RenameSaveFile("", suffix));
        // Each of the five calls above reports the refusal itself, so one bad suffix gives five
        // errors.
        EXPECT_EQ(log.Errors().size(), 5u);
    }
    EXPECT_TRUE(fs::is_empty(data));
    EXPECT_FALSE(fs::exists(parent + "/escape.xml"));
}

TEST_F(SaveFileTest, PrefsBackupLeavesTheStoreAndTheDiskAlone) {
    Prefs::SetInt("sound", 0);
    Prefs::SetString("lang", "RU");
    PrefsBackup::ExportPrefs();
    PrefsBackup::ImportPrefs();
    // The fallback 1 differs from the stored 0, so a key lost by the export or import would show.
    EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
    EXPECT_EQ(Prefs::GetString("lang"), "RU");
    EXPECT_TRUE(fs::is_empty(data));
}

}  // namespace
