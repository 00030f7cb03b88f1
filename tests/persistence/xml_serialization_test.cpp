/*
 * Checks that objects and components survive the way to XML text and back, in memory and through
 * files in the persistent and cache folders. SampleSave and SampleMedal stand for plain data,
 * while XmlBoard covers components, whose references are written as names and found again in the
 * scene. Damaged input is the other half: a file gives an object with defaults where nothing could
 * be read and is moved aside, whereas bad text in memory can give no object at all. The log is
 * checked beside the results, since it tells a quiet success from a repaired load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/asset.h"
#include "engine/core/asset_adding.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/platform.h"
#include "tests/support/engine_fixture.h"
#include "persistence/xml_serialization.h"
#include "tests/support/sample_save.h"

using namespace bs;
namespace fs = std::filesystem;

// A component: its public fields are written, its private state is not.
class XmlBoard : public Component {
    BS_COMPONENT(XmlBoard, Component)
public:
    // The default differs from the 5 that the test saves, so a field that wasn't loaded shows as
    // 3.
    int nColumns = 3;
    Ref<SceneObject> target;
    Ref<XmlBoard> other;
    int secret = 0;
};
BS_REGISTER_COMPONENT(XmlBoard);
// Only fields listed here are known to the serializer, and the string is the element name in the
// XML. Renaming one would make older text report an unknown field.
void XmlBoard::DescribeFields(TypeBuilder<XmlBoard>& t) {
    t.Field("nColumns", &XmlBoard::nColumns);
    t.Field("target", &XmlBoard::target);
    t.Field("other", &XmlBoard::other);
    // Private() keeps the field out of the text although it is described: the test sets 99 and a
    // fresh component still has 0 after loading.
    t.Field("secret", &XmlBoard::secret).Private();
}

namespace {

class XmlTest : public EngineTest {
protected:
    std::string Persistent(const std::string& name) const { return Platform::Get().PersistentDataPath() + "/" + name; }
    std::string Cache(const std::string& name) const { return Platform::Get().TemporaryCachePath() + "/" + name; }
    // Writes the bytes as given, so a test can place damaged text that the serializer would not
    // write. It returns void because ASSERT_TRUE needs that.
    static void WriteRaw(const std::string& path, const std::string& text) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, text, error)) << error;
    }
    static std::string ReadRaw(const std::string& path) {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(path, text)) << path;
        return text;
    }
    // Fills a save with values that are easy to lose on the way through text: outer spaces, markup
    // characters, empty strings, an empty inner array, and floats with no exact short decimal
    // form.
    SampleSave Rich() {
        auto clipAsset = std::make_unique<AudioClip>();
        clipAsset->name = "voice/well_done";
        // The clip is saved by name and looked up on loading, so it has to be in the registry
        // first. Add takes over the ownership; the pointer it returns is the one the loaded save
        // must hold again.
        auto* added = static_cast<AudioClip*>(AssetRegistry::Add(AudioClip::kKind, std::move(clipAsset)));
        SampleSave p;
        p.nLevel = -7;
        p.fBest = 0.1f;
        p.dTotal = 1e-300;
        p.bDone = true;
        p.sName = "  Привет & <ok> \"x\"\n\ttab  ";
        // The lowest int is written as a subtraction because 2147483648 doesn't fit in an int, so
        // negating it would give a wider type.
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
    const SampleSave p = Rich();
    ASSERT_TRUE(XMLSerialization::SaveObjectToCacheFile(p, "progress.xml"));
    EXPECT_TRUE(XMLSerialization::FileExistsInCache("progress.xml"));
    EXPECT_FALSE(XMLSerialization::FileExistsInPersistentStorage("progress.xml"));
    const auto back = XMLSerialization::LoadObjectFromCacheFile<SampleSave>("progress.xml");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, p);
    // Errors()[0] is read only when the check fails, and then the list has an entry.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];

    // The two folders don't stand in for each other: the same name in persistent storage is
    // missing, which gives no object and one error.
    EXPECT_FALSE(XMLSerialization::LoadObjectFromPersistentFile<SampleSave>("progress.xml").has_value());
    EXPECT_EQ(log.Errors().size(), 1u);

    ASSERT_TRUE(XMLSerialization::SaveObjectToPersistentFile(SampleSave{}, "progress.xml"));
    // This compares an optional with a plain value, so a load that gives nothing fails as well.
    EXPECT_EQ(XMLSerialization::LoadObjectFromPersistentFile<SampleSave>("progress.xml"), SampleSave{});
    XMLSerialization::DeleteFileFromCache("progress.xml");
    EXPECT_FALSE(XMLSerialization::FileExistsInCache("progress.xml"));
    EXPECT_TRUE(XMLSerialization::FileExistsInPersistentStorage("progress.xml"));
    XMLSerialization::DeleteFileFromPersistentStorage("progress.xml");
    XMLSerialization::DeleteFileFromPersistentStorage("progress.xml");  // not there: no failure
    EXPECT_FALSE(XMLSerialization::FileExistsInPersistentStorage("progress.xml"));
}

TEST_F(XmlTest, ObjectTextStartsWithTheByteOrderMarkAndIsNotIndented) {
    const std::string text = XMLSerialization::SerializeObject(SampleMedal{"gold", 3});
    // The whole text is compared, which fixes the order of the fields, the header and the absence
    // of line breaks between elements.
    EXPECT_EQ(text, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><SampleMedal><sName>gold</sName><nStars>3</nStars></SampleMedal>");
    ASSERT_TRUE(XMLSerialization::SaveObjectToCacheFile(SampleMedal{"x", 1}, "m.xml"));
    EXPECT_EQ(ReadRaw(Cache("m.xml")).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(XMLSerialization::DeserializeObject<SampleMedal>(text), (SampleMedal{"gold", 3}));
}

TEST_F(XmlTest, TextHelpersKeepOrDropTheByteOrderMarkAsTheyShould) {
    // The bytes are a byte order mark, then "h" and a two-byte letter. The two conversions neither
    // add nor drop a mark; only LoadXML removes it. In the literal below, the escape \xBF ends
    // before "h" only because "h" is no hex digit.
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
    // CreateXML takes the text as it is, XML or not. The first text is much longer, so writing
    // over it in place would leave a tail of x behind "<short/>".
    ASSERT_TRUE(XMLSerialization::CreateXML(path, std::string(5000, 'x')));
    ASSERT_TRUE(XMLSerialization::CreateXML(path, "<short/>"));
    EXPECT_EQ(ReadRaw(path), "<short/>");
    // A write that goes through a temporary file must leave none behind in the folder.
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

    // A component belongs to a scene object, so it is created first and then filled, instead of
    // being returned by the load.
    XmlBoard* fresh = CreateSceneObject("Fresh")->AddComponent<XmlBoard>();
    ASSERT_TRUE(XMLSerialization::DeserializeInto(*fresh, text));
    EXPECT_EQ(fresh->nColumns, 5);
    // The text holds only the name "Other"; loading has to find the living object of that name and
    // the component on it, not make copies.
    EXPECT_EQ(fresh->target.get(), otherObject);
    EXPECT_EQ(fresh->other.get(), other);
    EXPECT_EQ(fresh->secret, 0);

    // An empty reference is written as nil and read back empty.
    other->target = nullptr;
    XmlBoard* third = CreateSceneObject("Third")->AddComponent<XmlBoard>();
    // Set beforehand so that the empty result proves that nil clears a reference and isn't just
    // skipped.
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
        SampleSave expected;   // what the load yields
    };
    // In a file that is well-formed but has a bad field, the other fields still load. These are
    // the expected leftovers: the name alone, and an array whose bad element becomes 0 while its
    // neighbours keep their places.
    SampleSave named;
    named.sName = "Ann";
    SampleSave scored;
    scored.aScores = {1, 0, 3};
    // Columns count from 1 and array elements from 0. "<SampleSave>" takes 12 columns, so a first
    // field starts at 13. In the missing asset case the 18 characters of the sName element follow,
    // which puts clip at 31. In the invalid UTF-8 case the text starts at 20 with A, so the bad
    // byte is at 21.
    const Case cases[] = {
        {"cut off", "\xEF\xBB\xBF<?xml version=\"1.0\"?><SampleSave><nLevel>3</nLevel><sName>An",
         "malformed XML at line 1, column", SampleSave{}},
        {"empty", "", "malformed XML at line 1, column 1", SampleSave{}},
        {"wrong type", "<SampleSave><nLevel>three</nLevel><sName>Ann</sName></SampleSave>",
         "field 'nLevel' at line 1, column 13: expected a whole number", named},
        {"wrong element in an array", "<SampleSave><aScores><item>1</item><item>x</item><item>3</item></aScores></SampleSave>",
         "field 'aScores' at line 1, column 13: element 1: expected a whole number", scored},
        {"wrong line", "<?xml version=\"1.0\"?>\n<SampleSave>\n  <sName>Ann</sName>\n  <bDone>maybe</bDone>\n</SampleSave>",
         "field 'bDone' at line 4, column 3: expected true or false", named},
        {"unknown field", "<SampleSave><sName>Ann</sName><nLevle>3</nLevle></SampleSave>", "unknown field 'nLevle' of SampleSave",
         named},
        {"another type", "<SampleMedal><nStars>3</nStars></SampleMedal>", "the root element is <SampleMedal>, expected <SampleSave>", SampleSave{}},
        {"invalid UTF-8", "<SampleSave><sName>A\xC3\x28</sName></SampleSave>", "invalid UTF-8 at line 1, column 21", SampleSave{}},
        {"missing asset", "<SampleSave><sName>Ann</sName><clip>voice/none</clip></SampleSave>",
         "field 'clip' at line 1, column 31: no audio asset named 'voice/none'", named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Persistent("p.xml");
        WriteRaw(path, c.text);
        log.Clear();
        const auto loaded = XMLSerialization::LoadObjectFromPersistentFile<SampleSave>("p.xml");
        // A damaged file still gives an object, so the caller can go on with defaults; only a
        // missing file or a refused name gives none.
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, c.expected);
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string line = log.Errors()[0];
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
        EXPECT_NE(line.find("kept as " + path + ".corrupt"), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(ReadRaw(path + ".corrupt"), c.text);
        // Cleared away so that the next case can't pass on this one's copy.
        fs::remove(path + ".corrupt");
    }
}

TEST_F(XmlTest, TextThatIsNotAnObjectGivesNone) {
    // In memory there is no file to set aside, and broken text or a wrong root gives no object
    // instead of one with defaults. The log line then says "XML text" where a path would stand.
    EXPECT_FALSE(XMLSerialization::DeserializeObject<SampleMedal>("<SampleMedal><sName>").has_value());
    EXPECT_FALSE(XMLSerialization::DeserializeObject<SampleMedal>("<SampleSave/>").has_value());
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("XML text: malformed XML at line 1"), std::string::npos) << log.Errors()[0];
    // A field that doesn't fit still gives the object, with that field at its default.
    EXPECT_EQ(XMLSerialization::DeserializeObject<SampleMedal>("<SampleMedal><sName>a</sName><nStars>1.5</nStars></SampleMedal>"),
              (SampleMedal{"a", 0}));
}

TEST_F(XmlTest, NamesThatCouldLeaveTheFolderAreRefused) {
    const std::string parent = fs::path(Platform::Get().PersistentDataPath()).parent_path().string();
    // The last name has a zero byte in the middle and needs its length of 3, or the string would
    // be just "a".
    for (const std::string& name : std::vector<std::string>{"../escape.xml", "a/b.xml", "a\\b.xml", "..", "", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(XMLSerialization::SaveObjectToPersistentFile(SampleMedal{}, name));
        EXPECT_FALSE(XMLSerialization::SaveObjectToCacheFile(SampleMedal{}, name));
        EXPECT_FALSE(XMLSerialization::LoadObjectFromPersistentFile<SampleMedal>(name).has_value());
        EXPECT_FALSE(XMLSerialization::FileExistsInPersistentStorage(name));
        // One error for each of the four calls, the existence check included.
        EXPECT_EQ(log.Errors().size(), 4u);
        EXPECT_NE(log.Errors()[0].find("is refused"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(parent + "/escape.xml"));
    EXPECT_TRUE(fs::is_empty(Platform::Get().PersistentDataPath()));
}

}  // namespace
