// Objects as XML text and back, and the text files that hold them in the app's cache folder
// (which the platform may empty at any time) or its data folder (which survives updates).
// Objects are written through the same field tables that content files load with: records
// (BS_RECORD) and components alike; their public, serialised fields become child elements.
//
//   <?xml version="1.0" encoding="utf-8"?><Score><nStars>3</nStars><sName>Ann</sName>
//   <aTimes><item>1.5</item><item>2</item></aTimes><clip>voice/well_done</clip>
//   <target object="Board"/><empty nil="true"/></Score>
//
// Writes are atomic (a crash never leaves half a file). A damaged file (malformed XML, a value
// of the wrong type, an unknown field) is reported in one error line naming the file, the
// field and the line, kept aside as NAME.corrupt, and defaults stand for what could not be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

class XMLSerialization {
public:
    // Text helpers. Texts are UTF-8 throughout, so both are plain copies: a leading byte-order
    // mark stays in the text, and none is added.
    static std::string UTF8ByteArrayToString(const std::vector<uint8_t>& characters);
    static std::vector<uint8_t> StringToUTF8ByteArray(const std::string& pXmlString);
    // Replaces the file at `sPath` with `_data` (atomically). False, with an error line, when it
    // can't be written; the old file then stays as it was.
    static bool CreateXML(const std::string& sPath, const std::string& _data);
    // The file's text without a leading byte-order mark; none (with an error line) when it
    // can't be read.
    static std::optional<std::string> LoadXML(const std::string& sPath);

    // Object operations. T is a record or a component.
    template <class T>
    static std::string SerializeObject(const T& pObject) {
        return WriteObject(OwnerOf(pObject), SchemaOf<T>());
    }
    // None (with an error line) when the text is not XML of a T; a value that doesn't fit its
    // field is reported and leaves the field at its default.
    template <class T>
    static std::optional<T> DeserializeObject(const std::string& pXmlizedString) {
        static_assert(bs::IsRecord<T>::value, "only records can be made from XML; load components with DeserializeInto");
        T object{};
        if (!DeserializeInto(object, pXmlizedString)) return std::nullopt;
        return object;
    }
    // Sets the fields of `object` that the text names; the others keep their values. False when
    // the text is not XML of a T (nothing is changed then).
    template <class T>
    static bool DeserializeInto(T& object, const std::string& xml, const std::string& where = "XML text") {
        std::vector<std::string> problems;
        const ReadResult r = ReadObject(OwnerOf(object), SchemaOf<T>(), xml, problems);
        if (r != ReadResult::Ok) ReportProblems(where, problems, "");
        return r != ReadResult::Unreadable;
    }

    template <class T>
    static bool SaveObjectToCacheFile(const T& obj, const std::string& fileName) {
        return SaveAt(CacheFilePath(fileName), SerializeObject(obj));
    }
    template <class T>
    static std::optional<T> LoadObjectFromCacheFile(const std::string& fileName) {
        return LoadAt<T>(CacheFilePath(fileName));
    }
    template <class T>
    static bool SaveObjectToPersistentFile(const T& obj, const std::string& fileName) {
        return SaveAt(PersistentFilePath(fileName), SerializeObject(obj));
    }
    template <class T>
    static std::optional<T> LoadObjectFromPersistentFile(const std::string& fileName) {
        return LoadAt<T>(PersistentFilePath(fileName));
    }

    // File operations. Deleting a file that isn't there is no failure.
    static void DeleteFileFromCache(const std::string& fileName);
    static bool FileExistsInCache(const std::string& fileName);
    static void DeleteFileFromPersistentStorage(const std::string& fileName);
    static bool FileExistsInPersistentStorage(const std::string& fileName);

    // Folder + "/" + name; empty, with an error line, for a name that could leave the folder
    // (a separator, "..") or is empty.
    static std::string CacheFilePath(const std::string& fileName);
    static std::string PersistentFilePath(const std::string& fileName);
    static bool IsSafeFileName(const std::string& fileName);
    // What is wrong with a text that should be one XML document, with its line and column
    // ("" when it is well-formed UTF-8 XML). A leading byte-order mark is allowed.
    static std::string FindXmlDamage(const std::string& text);

    // ---- The type-erased core under the templates --------------------------------------------
    struct Schema {
        std::string typeName;
        std::vector<const bs::FieldInfo*> fields;
    };
    enum class ReadResult { Ok, FieldProblems, Unreadable };
    static std::string WriteObject(const void* owner, const Schema& schema);
    static ReadResult ReadObject(void* owner, const Schema& schema, const std::string& text,
                                 std::vector<std::string>& problems);
    // One error line for a damaged text or file; `keptAs` names where the file went.
    static void ReportProblems(const std::string& where, const std::vector<std::string>& problems,
                               const std::string& keptAs);
    static bool SaveAt(const std::string& path, const std::string& text);
    // Reads the file into `owner`; on damage reports it and keeps it aside. `found` is false
    // when there was no file to read.
    static ReadResult LoadFileInto(void* owner, const Schema& schema, const std::string& path, bool& found);

private:
    template <class T>
    static const void* OwnerOf(const T& object) {
        if constexpr (std::is_base_of_v<bs::Component, T>) return static_cast<const bs::Component*>(&object);
        else return &object;
    }
    template <class T>
    static void* OwnerOf(T& object) {
        return const_cast<void*>(OwnerOf(static_cast<const T&>(object)));
    }
    static Schema MakeSchema(const bs::RecordType& record);
    static Schema MakeSchema(const bs::TypeInfo& type);
    template <class T>
    static const Schema& SchemaOf() {
        static const Schema schema = [] {
            if constexpr (bs::IsRecord<T>::value) return MakeSchema(T::StaticRecord());
            else return MakeSchema(T::StaticType());
        }();
        return schema;
    }
    // A damaged file still yields an object: defaults where it could not be read.
    template <class T>
    static std::optional<T> LoadAt(const std::string& path) {
        static_assert(bs::IsRecord<T>::value, "only records can be made from XML files");
        if (path.empty()) return std::nullopt;
        T object{};
        bool found = false;
        LoadFileInto(&object, SchemaOf<T>(), path, found);
        if (!found) return std::nullopt;
        return object;
    }
};
