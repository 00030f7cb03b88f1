// Language files.
#include <vector>

#include "engine/l10n/language_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    bs::TextMap texts;
    bs::LanguageFileIssue error;
    std::vector<bs::LanguageFileIssue> duplicates;
    // AsText gives a view into the input buffer with no copy and no closing NUL, so its length
    // alone marks the end.
    bs::ParseLanguageFile(bs::fuzz::AsText(data, size), texts, error, &duplicates);
    return 0;
}
