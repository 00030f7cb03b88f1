// For the loaders that parse and write content files (scenes, templates, skins, XML objects): a
// parsed JSON value seen as the ContentValue a field table reads, or the ContentWriter it writes,
// and the way back. Field tables never include this.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content_value.h"

namespace bs {

// JsonValue stands for nlohmann::json; the pointer goes through it unchanged.
inline ContentValue ContentOf(const nlohmann::json& value) {
    return ContentValue(reinterpret_cast<const JsonValue*>(&value));
}
inline ContentWriter WriterOf(nlohmann::json& value) { return ContentWriter(reinterpret_cast<JsonValue*>(&value)); }
inline const nlohmann::json& JsonOf(const ContentValue& value) {
    return *reinterpret_cast<const nlohmann::json*>(value.Raw());
}
inline nlohmann::json& JsonOf(const ContentWriter& writer) { return *reinterpret_cast<nlohmann::json*>(writer.Raw()); }

namespace detail {
// "a number", "a text", ... for error lines.
std::string JsonTypeName(const nlohmann::json& v);
}  // namespace detail

}  // namespace bs
