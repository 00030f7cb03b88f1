/*
 * Keeps XML save files whose paths are built from the active scene's name and a suffix. Each
 * operation first asks FileSuffixToPath for the path and stops when it comes back empty, which
 * means the name was refused. The scene name is read anew at each call, so the same suffix leads
 * to another file once another scene is active. Text is checked by XMLSerialization both before it
 * is written and after it is read.
 */
#include "persistence/io_utils.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/platform.h"
#include "persistence/xml_serialization.h"

namespace {

namespace fs = std::filesystem;

// A part of a file name may hold anything but a separator or "..": the file must stay in
// the data folder whatever a scene or a caller names it.
bool IsSafePart(const std::string& part) {
    if (part.find("..") != std::string::npos) return false;
    for (char c : part)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// Passing an error code keeps the file system call from throwing on a failure; a folder at the
// path counts as no file.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

std::string IOUtils::FileSuffixToPath(const std::string& sFileSuffix) {
    const std::string& scene = bs::SceneManager::ActiveSceneName();
    if (!IsSafePart(scene) || !IsSafePart(sFileSuffix)) {
        bs::Log::Error("Save file of scene '" + scene + "' with suffix '" + sFileSuffix +
                       "' is refused: the name would lead out of the data folder");
        return "";
    }
    return bs::Platform::Get().PersistentDataPath() + "/save_" + scene + sFileSuffix + ".xml";
}

bool IOUtils::SaveFileExists(const std::string& sFileSuffix) { return IsFile(FileSuffixToPath(sFileSuffix)); }

void IOUtils::DeleteSaveFile(const std::string& sFileSuffix) {
    const std::string path = FileSuffixToPath(sFileSuffix);
    if (path.empty()) return;
    std::error_code ec;
    // Removing a file that isn't there leaves the error code clear, so that case logs nothing.
    fs::remove(path, ec);
    if (ec) bs::Log::Info("Can't delete save file " + path + ": " + ec.message());
}

bool IOUtils::SaveToFile(const std::string& sData, const std::string& sFileSuffix) {
    const std::string path = FileSuffixToPath(sFileSuffix);
    if (path.empty()) return false;
    // The check comes before the write, so text that is not XML can't replace a good file.
    if (const std::string damage = XMLSerialization::FindXmlDamage(sData); !damage.empty()) {
        bs::Log::Error("Save file " + path + " was not written: the data is not XML (" + damage + ")");
        return false;
    }
    return XMLSerialization::CreateXML(path, sData);
}

std::optional<std::string> IOUtils::LoadXMLDataFromFile(const std::string& sFileSuffix) {
    const std::string path = FileSuffixToPath(sFileSuffix);
    if (path.empty()) return std::nullopt;
    if (!IsFile(path)) {
        bs::Log::Error("Can't read save file " + path + ": there is no such file");
        return std::nullopt;
    }
    std::optional<std::string> text = XMLSerialization::LoadXML(path);
    // A file that could not be read stays in its place; moving aside is for text that was read and
    // found damaged.
    if (!text) return std::nullopt;
    if (const std::string damage = XMLSerialization::FindXmlDamage(*text); !damage.empty()) {
        const std::string aside = bs::MoveAside(path);
        bs::Log::Error("Save file " + path + " is damaged (" + damage + "); it was kept as " +
                       (aside.empty() ? std::string("(it could not be moved)") : aside) + " and defaults are used");
        return std::nullopt;
    }
    return text;
}

bool IOUtils::RenameSaveFile(const std::string& sOldFileSuffix, const std::string& sNewFileSuffix) {
    const std::string from = FileSuffixToPath(sOldFileSuffix);
    const std::string to = FileSuffixToPath(sNewFileSuffix);
    if (from.empty() || to.empty()) return false;
    // Nothing to move counts as success, so callers may rename without asking first whether the
    // file exists.
    if (!IsFile(from)) return true;
    std::error_code ec;
    // A rename may silently replace an existing target, so this check has to come before it. Two
    // equal suffixes also end here when the file exists.
    if (fs::exists(to, ec)) {
        bs::Log::Error("Can't rename save file " + from + " to " + to + ": that file exists already");
        return false;
    }
    fs::rename(from, to, ec);
    if (ec) {
        bs::Log::Error("Can't rename save file " + from + " to " + to + ": " + ec.message());
        return false;
    }
    return true;
}
