#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/asset.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/platform.h"
#include "tests/support/engine_fixture.h"
#include "persistence/xml_serialization.h"

using namespace bs;
namespace fs = std::filesystem;

struct Medal {
    BS_RECORD(Medal)
    std::string sName;
    int nStars = 0;
    bool operator==(const Medal&) const = default;
};
BS_REGISTER_RECORD(Medal)
void Medal::DescribeFields(RecordBuilder<Medal>& r) {
    r.Field("sName", &Medal::sName);
    r.Field("nStars", &Medal::nStars);
}

struct Progress {
    BS_RECORD(Progress)
    int nLevel = 1;
    float fBest = 0.5f;
    double dTotal = 0;
    bool bDone = false;
    std::string sName = "child";
    std::vector<int> aScores;
    std::vector<std::string> aWords;
    std::vector<std::vector<int>> aGrid;
    Vec3 vPos;
    Color color;
    Medal medal;
    std::vector<Medal> medals;
    AudioClip* clip = nullptr;
    bool operator==(const Progress&) const = default;
};
BS_REGISTER_RECORD(Progress)
void Progress::DescribeFields(RecordBuilder<Progress>& r) {
    r.Field("nLevel", &Progress::nLevel);
    r.Field("fBest", &Progress::fBest);
    r.Field("dTotal", &Progress::dTotal);
    r.Field("bDone", &Progress::bDone);
    r.Field("sName", &Progress::sName);
    r.Field("aScores", &Progress::aScores);
    r.Field("aWords", &Progress::aWords);
    r.Field("aGrid", &Progress::aGrid);
    r.Field("vPos", &Progress::vPos);
    r.Field("color", &Progress::color);
    r.Field("medal", &Progress::medal);
    r.Field("medals", &Progress::medals);
    r.Field("clip", &Progress::clip);
}

// A component: its public fields are written, its private state is not.
class XmlBoard : public Component {
    BS_COMPONENT(XmlBoard, Component)
public:
    int nColumns = 3;
    Ref<SceneObject> target;
    Ref<XmlBoard> other;
    int secret = 0;
};
BS_REGISTER_COMPONENT(XmlBoard);
void XmlBoard::DescribeFields(TypeBuilder<XmlBoard>& t) {
    t.Field("nColumns", &XmlBoard::nColumns);
    t.Field("target", &XmlBoard::target);
    t.Field("other", &XmlBoard::other);
    t.Field("secret", &XmlBoard::secret).Private();
}

namespace {

class XmlTest : public EngineTest {
protected:
    std::string Persistent(const std::string& name) const { return Platform::Get().PersistentDataPath() + "/" + name; }
    std::string Cache(const std::string& name) const { return Platform::Get().TemporaryCachePath() + "/" + name; }
    static void WriteRaw(const std::string& path, const std::string& text) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, text, error)) << error;
    }
    static std::string ReadRaw(const std::string& path) {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(path, text)) << path;
        return text;
    }
    Progress Rich() {
        auto clipAsset = std::make_unique<AudioClip>();
        clipAsset->name = "voice/well_done";
        auto* added = static_cast<AudioClip*>(AssetRegistry::Add(AudioClip::kKind, std::move(clipAsset)));
        Progress p;
        p.nLevel = -7;
        p.fBest = 0.1f;
        p.dTotal = 1e-300;
        p.bDone = true;
        p.sName = "  Привет & <ok> \"x\"\n\ttab  ";
        p.aScores = {3, 0, -2147483647 - 1};
        p.aWords = {"", " ", "日本語"};
        p.aGrid = {{1, 2}, {}, {3}};
        p.vPos = {1.5f, -2.25f, 1e-7f};
        p.color = {0.2f, 0.4f, 0.6f, 0.8f};
        p.medal = {"gold", 3};
        p.medals = {{"a", 1}, {"", 0}};
        p.clip = added;
        return p;
    }
};

TEST_F(XmlTest, AnObjectSavedToTheCacheLoadsBackEqualOnlyFromTheCache) {
    const Progress p = Rich();
    ASSERT_TRUE(XMLSerialization::SaveObjectToCacheFile(p, "progress.xml"));
    EXPECT_TRUE(XMLSerialization::FileExistsInCache("progress.xml"));
    EXPECT_FALSE(XMLSerialization::FileExistsInPersistentStorage("progress.xml"));
    const auto back = XMLSerialization::LoadObjectFromCacheFile<Progress>("progress.xml");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, p);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];

    EXPECT_FALSE(XMLSerialization::LoadObjectFromPersistentFile<Progress>("progress.xml").has_value());
    EXPECT_EQ(log.Errors().size(), 1u);

    ASSERT_TRUE(XMLSerialization::SaveObjectToPersistentFile(Progress{}, "progress.xml"));
    EXPECT_EQ(XMLSerialization::LoadObjectFromPersistentFile<Progress>("progress.xml"), Progress{});
    XMLSerialization::DeleteFileFromCache("progress.xml");
    EXPECT_FALSE(XMLSerialization::FileExistsInCache("progress.xml"));
    EXPECT_TRUE(XMLSerialization::FileExistsInPersistentStorage("progress.xml"));
    XMLSerialization::DeleteFileFromPersistentStorage("progress.xml");
    XMLSerialization::DeleteFileFromPersistentStorage("progress.xml");  // not there: no failure
    EXPECT_FALSE(XMLSerialization::FileExistsInPersistentStorage("progress.xml"));
}

TEST_F(XmlTest, ObjectTextStartsWithTheByteOrderMarkAndIsNotIndented) {
    const std::string text = XMLSerialization::SerializeObject(Medal{"gold", 3});
    EXPECT_EQ(text, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Medal><sName>gold</sName><nStars>3</nStars></Medal>");
    ASSERT_TRUE(XMLSerialization::SaveObjectToCacheFile(Medal{"x", 1}, "m.xml"));
    EXPECT_EQ(ReadRaw(Cache("m.xml")).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(XMLSerialization::DeserializeObject<Medal>(text), (Medal{"gold", 3}));
}

TEST_F(XmlTest, TextHelpersKeepOrDropTheByteOrderMarkAsTheyShould) {
    const std::vector<uint8_t> bytes = {0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9};
    EXPECT_EQ(XMLSerialization::UTF8ByteArrayToString(bytes), "\xEF\xBB\xBFh\xC3\xA9");
    EXPECT_EQ(XMLSerialization::StringToUTF8ByteArray("h\xC3\xA9"), (std::vector<uint8_t>{'h', 0xC3, 0xA9}));
    WriteRaw(Persistent("bom.txt"), "\xEF\xBB\xBF<a/>");
    EXPECT_EQ(XMLSerialization::LoadXML(Persistent("bom.txt")), "<a/>");
    WriteRaw(Persistent("plain.txt"), "<a/>");
    EXPECT_EQ(XMLSerialization::LoadXML(Persistent("plain.txt")), "<a/>");
    EXPECT_FALSE(XMLSerialization::LoadXML(Persistent("none.txt")).has_value());
}

TEST_F(XmlTest, CreateXmlReplacesALongerFileWhole) {
    const std::string path = Persistent("over.xml");
    ASSERT_TRUE(XMLSerialization::CreateXML(path, std::string(5000, 'x')));
    ASSERT_TRUE(XMLSerialization::CreateXML(path, "<short/>"));
    EXPECT_EQ(ReadRaw(path), "<short/>");
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        EXPECT_FALSE(IsTempFileName(e.path().filename().string())) << e.path();
}

TEST_F(XmlTest, ComponentsWritePublicFieldsAndReferencesByName) {
    SceneObject* boardObject = CreateSceneObject("Board");
    auto* board = boardObject->AddComponent<XmlBoard>();
    SceneObject* otherObject = CreateSceneObject("Other");
    auto* other = otherObject->AddComponent<XmlBoard>();
    board->nColumns = 5;
    board->target = otherObject;
    board->other = other;
    board->secret = 99;
    const std::string text = XMLSerialization::SerializeObject(*board);
    EXPECT_NE(text.find("<target object=\"Other\"/>"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;

    XmlBoard* fresh = CreateSceneObject("Fresh")->AddComponent<XmlBoard>();
    ASSERT_TRUE(XMLSerialization::DeserializeInto(*fresh, text));
    EXPECT_EQ(fresh->nColumns, 5);
    EXPECT_EQ(fresh->target.get(), otherObject);
    EXPECT_EQ(fresh->other.get(), other);
    EXPECT_EQ(fresh->secret, 0);

    // An empty reference is written as nil and read back empty.
    other->target = nullptr;
    XmlBoard* third = CreateSceneObject("Third")->AddComponent<XmlBoard>();
    third->target = boardObject;
    ASSERT_TRUE(XMLSerialization::DeserializeInto(*third, XMLSerialization::SerializeObject(*other)));
    EXPECT_TRUE(third->target.IsEmpty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(XmlTest, DamagedFilesAreReportedKeptAsideAndGiveDefaults) {
    struct Case {
        const char* name;
        std::string text;
        std::string fragment;  // of the one error line
        Progress expected;     // what the load yields
    };
    Progress named;
    named.sName = "Ann";
    Progress scored;
    scored.aScores = {1, 0, 3};
    const Case cases[] = {
        {"cut off", "\xEF\xBB\xBF<?xml version=\"1.0\"?><Progress><nLevel>3</nLevel><sName>An",
         "malformed XML at line 1, column", Progress{}},
        {"empty", "", "malformed XML at line 1, column 1", Progress{}},
        {"wrong type", "<Progress><nLevel>three</nLevel><sName>Ann</sName></Progress>",
         "field 'nLevel' at line 1, column 11: expected a whole number", named},
        {"wrong element in an array", "<Progress><aScores><item>1</item><item>x</item><item>3</item></aScores></Progress>",
         "field 'aScores' at line 1, column 11: element 1: expected a whole number", scored},
        {"wrong line", "<?xml version=\"1.0\"?>\n<Progress>\n  <sName>Ann</sName>\n  <bDone>maybe</bDone>\n</Progress>",
         "field 'bDone' at line 4, column 3: expected true or false", named},
        {"unknown field", "<Progress><sName>Ann</sName><nLevle>3</nLevle></Progress>", "unknown field 'nLevle' of Progress",
         named},
        {"another type", "<Medal><nStars>3</nStars></Medal>", "the root element is <Medal>, expected <Progress>", Progress{}},
        {"invalid UTF-8", "<Progress><sName>A\xC3\x28</sName></Progress>", "invalid UTF-8 at line 1, column 19", Progress{}},
        {"missing asset", "<Progress><sName>Ann</sName><clip>voice/none</clip></Progress>",
         "field 'clip' at line 1, column 29: no audio asset named 'voice/none'", named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Persistent("p.xml");
        WriteRaw(path, c.text);
        log.Clear();
        const auto loaded = XMLSerialization::LoadObjectFromPersistentFile<Progress>("p.xml");
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, c.expected);
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string line = log.Errors()[0];
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
        EXPECT_NE(line.find("kept as " + path + ".corrupt"), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(ReadRaw(path + ".corrupt"), c.text);
        fs::remove(path + ".corrupt");
    }
}

TEST_F(XmlTest, TextThatIsNotAnObjectGivesNone) {
    EXPECT_FALSE(XMLSerialization::DeserializeObject<Medal>("<Medal><sName>").has_value());
    EXPECT_FALSE(XMLSerialization::DeserializeObject<Medal>("<Progress/>").has_value());
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("XML text: malformed XML at line 1"), std::string::npos) << log.Errors()[0];
    // A field that doesn't fit still gives the object, with that field at its default.
    EXPECT_EQ(XMLSerialization::DeserializeObject<Medal>("<Medal><sName>a</sName><nStars>1.5</nStars></Medal>"),
              (Medal{"a", 0}));
}

TEST_F(XmlTest, NamesThatCouldLeaveTheFolderAreRefused) {
    const std::string parent = fs::path(Platform::Get().PersistentDataPath()).parent_path().string();
    for (const std::string& name : std::vector<std::string>{"../escape.xml", "a/b.xml", "a\\b.xml", "..", "", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(XMLSerialization::SaveObjectToPersistentFile(Medal{}, name));
        EXPECT_FALSE(XMLSerialization::SaveObjectToCacheFile(Medal{}, name));
        EXPECT_FALSE(XMLSerialization::LoadObjectFromPersistentFile<Medal>(name).has_value());
        EXPECT_FALSE(XMLSerialization::FileExistsInPersistentStorage(name));
        EXPECT_EQ(log.Errors().size(), 4u);
        EXPECT_NE(log.Errors()[0].find("is refused"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(parent + "/escape.xml"));
    EXPECT_TRUE(fs::is_empty(Platform::Get().PersistentDataPath()));
}

}  // namespace
