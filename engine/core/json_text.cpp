/*
 * Turns nlohmann::json exceptions into one-line messages with a position where one can be found,
 * so callers test the returned text instead of catching.
 */
#include "engine/core/json_text.h"

#include "engine/core/text_position.h"

namespace bs {

std::string JsonExceptionText(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (const size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    return what;
}

std::string ParseJsonText(const std::string& text, nlohmann::json& out) {
    try {
        // The assignment happens only after a complete parse, so out keeps its old value on
        // failure.
        out = nlohmann::json::parse(text);
        return "";
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = JsonExceptionText(e);
        // Keep the parser's own explanation, not its restatement of the position.
        if (const size_t semi = what.find("; "); semi != std::string::npos) what = what.substr(semi + 2);
        // The library counts bytes from 1 and the position helper gets an offset from 0. The test
        // keeps a byte of 0 from wrapping round.
        return "malformed JSON at " + DescribeTextPosition(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
    } catch (const nlohmann::json::out_of_range& e) {
        // "number overflow parsing '1e400'": the library gives no position, so find the number.
        const std::string what = JsonExceptionText(e);
        const size_t open = what.find('\''), close = what.rfind('\'');
        // Requires two separate quotes with something between them.
        if (open != std::string::npos && close > open + 1) {
            const std::string number = what.substr(open + 1, close - open - 1);
            if (const size_t at = text.find(number); at != std::string::npos)
                return "a number out of range at " + DescribeTextPosition(text, at) + ": " + number;
        }
        return "a number out of range: " + what;
    } catch (const nlohmann::json::exception& e) {
        // The base class is caught last, or it would take the two cases above.
        return "unreadable JSON: " + JsonExceptionText(e);
    }
}

}  // namespace bs
