/*
 * Feeds JSON text and asset names to the content loader and asset registry, then checks the
 * results and the log lines. LoadText takes its text from a string and a file name that reappears
 * in its error messages, so most loading tests need no file on disk. Holder supplies fields of
 * different kinds for the loader to fill, and Recorder serves as a component to refer to. The
 * broken inputs are rows of one table run through a single test body, which expects exactly one
 * error for each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/asset.h"
#include "engine/core/content_loader.h"
#include "tests/engine/recorder.h"
#include "tests/support/engine_fixture.h"

using namespace bs;

namespace {

class Holder : public Component {
    BS_COMPONENT(Holder, Component)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Ref<Recorder> target;
    Texture* icon = nullptr;
    std::vector<Ref<SceneObject>> items;
    Vec3 offset;
};
BS_REGISTER_COMPONENT(Holder);
// The strings given here are the keys the JSON must use. A key that isn't registered, such as
// "colour" in the broken cases, is reported as an unknown field.
void Holder::DescribeFields(TypeBuilder<Holder>& t) {
    t.Field("count", &Holder::count);
    t.Field("speed", &Holder::speed);
    t.Field("label", &Holder::label);
    t.Field("target", &Holder::target);
    t.Field("icon", &Holder::icon);
    t.Field("items", &Holder::items);
    t.Field("offset", &Holder::offset);
}

class ContentTest : public EngineTest {};

TEST_F(ContentTest, AWellFormedFileLoadsObjectsFieldsHierarchyAndReferences) {
    // A names B in "target" and "items" before B appears in the text, and lists itself as well, so
    // references can only be resolved once the objects exist.
    const char* text = R"({"objects": [
      {"name": "A", "position": [1, 2, 3], "components": [
         {"type": "Holder", "count": 3, "speed": 1.5, "label": "hi", "target": "B",
          "icon": "gui/btn_ok", "items": ["B", "A"], "offset": [0.5, 1]}]},
      {"name": "B", "parent": "A", "active": false, "components": [{"type": "Recorder", "tag": "b"}]}
    ]})";
    LoadedObjects loaded = ContentLoader::LoadText(text, "good.json", ObjectHome::Template);
    ASSERT_TRUE(loaded.ok);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    ASSERT_EQ(loaded.objects.size(), 2u);
    SceneObject* a = loaded.objects[0].get();
    SceneObject* b = loaded.objects[1].get();
    auto* h = a->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_EQ(h->label, "hi");
    // The JSON gives only the object name "B"; because the field is a Ref<Recorder>, it must end
    // up at B's Recorder component, not at B.
    EXPECT_EQ(h->target.get(), b->GetComponent<Recorder>());
    ASSERT_NE(h->icon, nullptr);
    EXPECT_EQ(h->icon->name, "gui/btn_ok");
    ASSERT_EQ(h->items.size(), 2u);
    EXPECT_EQ(h->items[0].get(), b);
    // Only two numbers are given for offset, so z keeps 0.
    EXPECT_EQ(h->offset, Vec3(0.5f, 1, 0));
    EXPECT_EQ(b->Parent(), a);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(a->localPosition, Vec3(1, 2, 3));
}

struct BrokenCase {
    const char* what;
    const char* text;
    const char* expectedError;  // a fragment of the one error line
    // Counts objects, not components: an object whose component is bad still loads, so A and B
    // give 2.
    int objectsStillLoaded;
};

class BrokenContentTest : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContentTest, LogsOneErrorNamingFileObjectAndFieldAndLoadsTheRest) {
    const BrokenCase& c = GetParam();
    LoadedObjects loaded = ContentLoader::LoadText(c.text, "broken.json", ObjectHome::Template);
    const auto errors = log.Errors();
    // This message is built only when the count isn't 1, so after the empty check there are at
    // least two errors and errors[1] exists.
    ASSERT_EQ(errors.size(), 1u) << c.what << ": " << (errors.empty() ? "no error" : errors[1]);
    EXPECT_NE(errors[0].find(c.expectedError), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("broken.json"), std::string::npos) << errors[0];
    EXPECT_EQ(static_cast<int>(loaded.objects.size()), c.objectsStillLoaded) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContentTest,
    ::testing::Values(
        BrokenCase{"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "line 2, column", 0},
        BrokenCase{"unknown class",
                   R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "Recorder"}]}, {"name": "B"}]})",
                   "object 'A': unknown component class 'NoSuchThing'", 2},
        BrokenCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "colour": 1}]}, {"name": "B"}]})",
                   "object 'A', component Holder: unknown field 'colour'", 2},
        BrokenCase{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "three"}]}, {"name": "B"}]})",
                   "object 'A', component Holder, field 'count': expected a whole number", 2},
        BrokenCase{"missing object",
                   R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "Nobody"}]}, {"name": "B"}]})",
                   "field 'target': no object named 'Nobody'", 2},
        BrokenCase{"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "icon": "gui/no_such_icon"}]}]})",
                   "gui/no_such_icon", 1},
        BrokenCase{"missing parent", R"({"objects": [{"name": "A", "parent": "Ghost"}, {"name": "B"}]})",
                   "object 'A', field 'parent': no object named 'Ghost'", 2}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "unknown class" becomes
        // "unknown_class".
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(ContentTest, AMissingAssetIsReportedOnceHoweverOftenItIsAskedFor) {
    EXPECT_EQ(AssetRegistry::Get<Texture>("gui/nothing_here"), nullptr);
    // The second request must return null again without adding a line, so the total below stays at
    // 1.
    EXPECT_EQ(AssetRegistry::Get<Texture>("gui/nothing_here"), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(ContentTest, SpriteCollectionsGiveWorldSizesFromTheViewBox) {
    auto* pictures = AssetRegistry::Get<SpriteCollection>("pictures");
    ASSERT_NE(pictures, nullptr);
    const int apple = pictures->Find("apple");
    // The index is checked before it is used to subscript sprites.
    ASSERT_GE(apple, 0);
    EXPECT_FLOAT_EQ(pictures->sprites[apple].size.x, 1.0f);
    EXPECT_FLOAT_EQ(pictures->sprites[apple].size.y, 1.0f);
}

TEST_F(ContentTest, AssetAndTemplateNamesCannotReachOutsideTheContentFolder) {
    namespace fs = std::filesystem;
    const fs::path outside = fs::path(TempDir()) / "outside";
    fs::create_directories(outside);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(outside / "pic.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)";
    std::ofstream(outside / "Tpl.json") << R"({"objects": [{"name": "Stranger"}]})";
    const fs::path textures = fs::absolute(fs::path(AssetRegistry::ContentRoot()) / "textures");
    const std::string climbing = fs::relative(outside, textures).string() + "/pic";
    const std::string absolute = (outside / "pic").string();
    // Without this check, a wrongly built path would also give null below and the test would pass
    // for the wrong reason.
    ASSERT_TRUE(fs::exists(textures / (climbing + ".svg"))) << "the climbing name does reach the file";
    EXPECT_EQ(AssetRegistry::Get<Texture>(climbing, false), nullptr);
    // Joining an absolute path with std::filesystem drops the left side, so an absolute name is a
    // second way out besides "..".
    EXPECT_EQ(AssetRegistry::Get<Texture>(absolute, false), nullptr);
    EXPECT_EQ(AssetRegistry::GetTemplate((outside / "Tpl").string(), false), nullptr);
}

TEST_F(ContentTest, AnSvgWithAnUnreadableSizeIsRefusedNotACrash) {
    const std::string path = TempDir() + "/odd.svg";
    // 1e99 is beyond a float's range, while "e" and "." contain no digits at all.
    for (const char* head : {R"(<svg viewBox="0 0 1e99 10"/>)", R"(<svg viewBox="0 0 e 10"/>)", R"(<svg width="." height="4"/>)"}) {
        std::ofstream(path) << head;
        float w = 0, h = 0;
        EXPECT_FALSE(ReadSvgSize(path, w, h)) << head;
    }
}

}  // namespace
