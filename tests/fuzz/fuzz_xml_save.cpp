// XML save files: read into a record with every kind of field a save can hold, as text and
// through the file path that keeps a damaged file aside.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "tests/fuzz/fuzz_support.h"
#include "persistence/xml_serialization.h"

namespace {

struct FuzzMedal {
    BS_RECORD(FuzzMedal)
    std::string sName;
    int nStars = 0;
};

struct FuzzSave {
    BS_RECORD(FuzzSave)
    int nLevel = 1;
    float fBest = 0.5f;
    double dTotal = 0;
    bool bDone = false;
    std::string sName = "child";
    std::vector<int> aScores;
    std::vector<std::string> aWords;
    std::vector<std::vector<int>> aGrid;
    bs::Vec3 vPos;
    bs::Color color;
    FuzzMedal medal;
    std::vector<FuzzMedal> medals;
    bs::AudioClip* clip = nullptr;
};

}  // namespace

BS_REGISTER_RECORD(FuzzMedal)
void FuzzMedal::DescribeFields(bs::RecordBuilder<FuzzMedal>& r) {
    r.Field("sName", &FuzzMedal::sName);
    r.Field("nStars", &FuzzMedal::nStars);
}

BS_REGISTER_RECORD(FuzzSave)
void FuzzSave::DescribeFields(bs::RecordBuilder<FuzzSave>& r) {
    r.Field("nLevel", &FuzzSave::nLevel);
    r.Field("fBest", &FuzzSave::fBest);
    r.Field("dTotal", &FuzzSave::dTotal);
    r.Field("bDone", &FuzzSave::bDone);
    r.Field("sName", &FuzzSave::sName);
    r.Field("aScores", &FuzzSave::aScores);
    r.Field("aWords", &FuzzSave::aWords);
    r.Field("aGrid", &FuzzSave::aGrid);
    r.Field("vPos", &FuzzSave::vPos);
    r.Field("color", &FuzzSave::color);
    r.Field("medal", &FuzzSave::medal);
    r.Field("medals", &FuzzSave::medals);
    r.Field("clip", &FuzzSave::clip);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string text(bs::fuzz::AsText(data, size));
    XMLSerialization::FindXmlDamage(text);
    if (auto save = XMLSerialization::DeserializeObject<FuzzSave>(text))
        XMLSerialization::SerializeObject(*save);

    // The data folder is the scratch folder; a damaged file is kept aside there.
    bs::fuzz::WriteScratchFile("save.xml", data, size);
    XMLSerialization::LoadObjectFromPersistentFile<FuzzSave>("save.xml");
    XMLSerialization::DeleteFileFromPersistentStorage("save.xml.corrupt");
    bs::fuzz::ForgetAssetsSometimes();
    return 0;
}
