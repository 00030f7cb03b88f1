// Per-scene save files in the app's data folder: "save_" + the current scene's name + a
// suffix + ".xml", so every scene has its own family of files. They hold XML text, written
// atomically; a damaged file is reported with its position, kept aside and treated as absent.
#pragma once

#include <optional>
#include <string>

class IOUtils {
public:
    // The save file of the scene loaded now; empty, with an error line, when the scene name or
    // the suffix could lead out of the data folder (a separator or "..").
    static std::string FileSuffixToPath(const std::string& sFileSuffix);
    static bool SaveFileExists(const std::string& sFileSuffix = "");
    // A failure is written to the log as information; a missing file is no failure.
    static void DeleteSaveFile(const std::string& sFileSuffix = "");
    // Replaces the file with `sData`, which must be one XML document. False, with an error
    // line, when the text is not XML or the file can't be written.
    static bool SaveToFile(const std::string& sData, const std::string& sFileSuffix = "");
    // The whole text of the file; none when there is no file, or it can't be read, or it is
    // damaged (then it is kept aside as NAME.corrupt and the caller starts from its defaults).
    static std::optional<std::string> LoadXMLDataFromFile(const std::string& sFileSuffix = "");
    // Moves the old suffix's file to the new suffix when it exists. Never replaces a file: when
    // the new one exists too, logs an error, returns false and changes nothing.
    static bool RenameSaveFile(const std::string& sOldFileSuffix, const std::string& sNewFileSuffix);
};
