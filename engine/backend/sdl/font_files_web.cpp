// Font files in the browser build: there is no fontconfig, so the bundle carries the faces and
// a table from family and weight to file, fonts/fonts.tsv in the content folder (written by the
// web build: family, "regular" or "bold", file, face index). A family the table lacks gets the
// same error line as a missing package on the desktop, and the table's first face stands in.
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/backend/sdl/font_files.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/workers.h"

namespace bs {

namespace {
struct Row {
    std::string family;
    bool bold = false;
    FontFile file;
};

std::vector<Row> ReadTable() {
    std::vector<Row> rows;
    const std::string dir = AssetRegistry::ContentRoot() + "/fonts/";
    std::ifstream in(dir + "fonts.tsv");
    if (!in) Log::Error("the font table " + dir + "fonts.tsv can't be read: texts are not drawn");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        Row r;
        std::string weight, file;
        if (!std::getline(fields, r.family, '\t') || !std::getline(fields, weight, '\t') || !std::getline(fields, file, '\t') ||
            !(fields >> r.file.index) || (weight != "regular" && weight != "bold")) {
            Log::Error(dir + "fonts.tsv:" + std::to_string(number) + ": not family, weight, file and index; skipped");
            continue;
        }
        r.bold = weight == "bold";
        r.file.path = dir + file;
        r.file.family = r.family;
        r.file.exact = true;
        rows.push_back(std::move(r));
    }
    return rows;
}

const std::vector<Row>& Table() {
    static std::once_flag read;
    static std::vector<Row>* rows = nullptr;
    std::call_once(read, [] { rows = new std::vector<Row>(ReadTable()); });
    return *rows;
}
}  // namespace

FontFile FindFontFile(const FontFamily& want, bool bold, bool reportMissing) {
    const FontFile* regular = nullptr;
    for (const Row& r : Table()) {
        if (r.family != want.family) continue;
        if (r.bold == bold) return r.file;
        regular = &r.file;
    }
    if (regular) return *regular;  // a family with one weight draws both with it
    FontFile out;
    if (!Table().empty()) {
        out = Table().front().file;
        out.exact = false;
    }
    if (reportMissing) ReportMissingFont(want, out);
    return out;
}

void ReportMissingFont(const FontFamily& want, const FontFile& found) {
    Log::Error(std::string("the font \"") + want.family + "\" is not in the bundle's font table; " +
               (found.path.empty() ? std::string("its texts are not drawn") : "its texts use \"" + found.family + "\" instead"));
}

std::future<FontLookup> FindFontFilesInBackground(const FontFamily& family) {
    return StartInBackground([family] {
        return FontLookup{family, {FindFontFile(family, false, false), FindFontFile(family, true, false)}};
    });
}

}  // namespace bs
