// XML save files: read into a record with every kind of field a save can hold, as text and
// through the file path that keeps a damaged file aside.
#include <string>

#include "engine/core/asset.h"
#include "tests/fuzz/fuzz_support.h"
#include "persistence/xml_serialization.h"
#include "tests/support/sample_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const std::string text(bs::fuzz::AsText(data, size));
    XMLSerialization::FindXmlDamage(text);
    if (auto save = XMLSerialization::DeserializeObject<SampleSave>(text))
        XMLSerialization::SerializeObject(*save);

    // The data folder is the scratch folder; a damaged file is kept aside there.
    bs::fuzz::WriteScratchFile("save.xml", data, size);
    XMLSerialization::LoadObjectFromPersistentFile<SampleSave>("save.xml");
    XMLSerialization::DeleteFileFromPersistentStorage("save.xml.corrupt");
    bs::fuzz::ForgetAssetsSometimes();
    return 0;
}
