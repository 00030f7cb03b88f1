// Parsing JSON text from files the game does not control (content, skins, sprite manifests,
// preferences). The library throws several kinds of exception, not only for malformed text: a
// number beyond the double range ("1e400") is out_of_range. Every loader goes through here, so
// none of them ends the run on a file, and every failure reads the same way in the log.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace bs {

// Parses `text` into `out`. Returns an empty text on success, otherwise what is wrong and
// where, e.g. "malformed JSON at line 2, column 7: unexpected '}'" or "a number out of range at
// line 1, column 10: 1e400".
std::string ParseJsonText(const std::string& text, nlohmann::json& out);

// The message of a library exception without its "[json.exception...] " prefix.
std::string JsonExceptionText(const nlohmann::json::exception& e);

}  // namespace bs
