/*
 * Turns the bytes of a language file into a key-to-text table in one forward pass. Parse walks the
 * object and calls ReadString for each key and value, which hands backslashes to ReadEscape and
 * non-ASCII bytes to Utf8SequenceLength. They share one cursor, pos_, and a fault travels back as
 * false: the string readers leave its description in failure_ and its place in pos_, and Parse
 * turns both into a line and column. A helper must therefore leave pos_ on the fault before it
 * returns.
 */
#include "engine/l10n/language_file.h"

#include <cstdint>

namespace bs {

namespace {

// A hand-written reader rather than a general JSON library: the format is one flat object, and
// a general reader can't say where a value of the wrong kind stands once it has been parsed.
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {
        // start_ keeps the mark out of the column count: Issue begins there, so the first visible
        // character is still column 1.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") start_ = pos_ = 3;  // a byte-order mark some editors write
    }

    bool Parse(TextMap& out, LanguageFileIssue& error, std::vector<LanguageFileIssue>* duplicates) {
        SkipSpace();
        if (!Consume('{')) return Fail(error, "expected '{' at the start of the file");
        SkipSpace();
        if (!Consume('}')) {
            std::string key, value;
            for (;;) {
                SkipSpace();
                // Remembered because pos_ has passed the value by the time a repeated key is
                // noticed, and the issue should point at the key.
                const size_t keyAt = pos_;
                if (Peek() != '"') return Fail(error, "expected a key in double quotes");
                if (!ReadString(key)) return Fail(error, failure_);
                SkipSpace();
                if (!Consume(':')) return Fail(error, "expected ':' after the key \"" + key + "\"");
                SkipSpace();
                if (Peek() != '"') {
                    if (AtEnd()) return Fail(error, "the file ends where the text of \"" + key + "\" should be");
                    return Fail(error, "the value of \"" + key + "\" is not a text");
                }
                if (!ReadString(value)) return Fail(error, failure_);
                auto [it, inserted] = out.try_emplace(key, value);
                if (!inserted) {
                    it->second = value;
                    if (duplicates) duplicates->push_back(Issue(keyAt, "the key \"" + key + "\" is given again"));
                }
                SkipSpace();
                // A comma must be followed by another key, so one left before the closing '}'
                // fails at the top of the loop.
                if (Consume(',')) continue;
                if (Consume('}')) break;
                return Fail(error, AtEnd() ? "the file ends before the closing '}'" : "expected ',' or '}' after a text");
            }
        }
        SkipSpace();
        if (!AtEnd()) return Fail(error, "unexpected content after the closing '}'");
        return true;
    }

private:
    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
    bool Consume(char c) {
        if (Peek() != c || AtEnd()) return false;
        ++pos_;
        return true;
    }
    void SkipSpace() {
        while (!AtEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }

    // Counts from the start of the text each time, which keeps the parse loop free of line
    // bookkeeping and costs only when there is something to report. UTF-8 continuation bytes
    // (10xxxxxx) add no column: right after a line break, a two-byte "é" moves the column from 1
    // to 2.
    LanguageFileIssue Issue(size_t at, std::string what) const {
        LanguageFileIssue issue;
        issue.line = 1;
        issue.column = 1;
        for (size_t i = start_; i < at && i < s_.size(); ++i) {
            const auto b = static_cast<unsigned char>(s_[i]);
            if (b == '\n') {
                ++issue.line;
                issue.column = 1;
            } else if ((b & 0xC0) != 0x80) {
                ++issue.column;
            }
        }
        issue.what = std::move(what);
        return issue;
    }
    bool Fail(LanguageFileIssue& error, std::string what) {
        error = Issue(pos_, std::move(what));
        return false;
    }

    // Reads a quoted string at pos_ into `out`. On failure pos_ stands on the fault and
    // failure_ says what it is.
    bool ReadString(std::string& out) {
        out.clear();
        ++pos_;  // the opening quote
        for (;;) {
            if (AtEnd()) return Error("the file ends inside a text (a closing '\"' is missing)");
            const auto b = static_cast<unsigned char>(s_[pos_]);
            if (b == '"') {
                ++pos_;
                return true;
            }
            if (b == '\\') {
                if (!ReadEscape(out)) return false;
            } else if (b < 0x20) {
                return Error(b == '\n' ? "a line break inside a text (write \\n)" : "a control character inside a text");
            } else if (b < 0x80) {
                out.push_back(static_cast<char>(b));
                ++pos_;
            } else {
                const size_t n = Utf8SequenceLength(pos_);
                if (n == 0) return Error("invalid UTF-8");
                out.append(s_.substr(pos_, n));
                pos_ += n;
            }
        }
    }

    // Length of the well-formed UTF-8 sequence at `i`, 0 if it is not one (overlong forms,
    // surrogates and code points above U+10FFFF are not).
    size_t Utf8SequenceLength(size_t i) const {
        // Bytes past the end read as 0, which no continuation range accepts. A sequence cut off by
        // the end of the file therefore gives 0, and a nonzero length lies wholly inside the text.
        auto at = [&](size_t k) -> unsigned { return i + k < s_.size() ? static_cast<unsigned char>(s_[i + k]) : 0u; };
        auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) { return at(k) >= lo && at(k) <= hi; };
        const unsigned b = at(0);
        if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
        // The range of the second byte rules out the bad forms: after E0 a byte below A0 would be
        // overlong, and after ED one above 9F would be a surrogate. F0 and F4 are narrowed
        // likewise, for overlong forms and for the U+10FFFF limit.
        if (b == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
        if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        if (b >= 0xE1 && b <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
        if (b == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
        if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        return 0;
    }

    bool ReadEscape(std::string& out) {
        // An unknown escape or an unpaired surrogate is reported at its backslash, so that place
        // is kept; a bad hex digit is reported where ReadHex4 stopped.
        const size_t escapeAt = pos_;
        ++pos_;
        if (AtEnd()) return Error("the file ends inside a text (a closing '\"' is missing)");
        const char c = s_[pos_++];
        switch (c) {
            case '"': out.push_back('"'); return true;
            case '\\': out.push_back('\\'); return true;
            case '/': out.push_back('/'); return true;
            case 'b': out.push_back('\b'); return true;
            case 'f': out.push_back('\f'); return true;
            case 'n': out.push_back('\n'); return true;
            case 'r': out.push_back('\r'); return true;
            case 't': out.push_back('\t'); return true;
            case 'u': break;
            default: pos_ = escapeAt; return Error("an unknown escape inside a text");
        }
        uint32_t cp = 0;
        if (!ReadHex4(cp)) return Error("\\u wants four hex digits");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (s_.substr(pos_, 2) != "\\u" || (pos_ += 2, !ReadHex4(low)) || low < 0xDC00 || low > 0xDFFF) {
                pos_ = escapeAt;
                return Error("a \\u surrogate without its pair");
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            pos_ = escapeAt;
            return Error("a \\u surrogate without its pair");
        }
        AppendUtf8(out, cp);
        return true;
    }

    // Needs exactly four digits, in either case: 00e9 gives 0xE9. At the end of the file Peek
    // returns '\0', which is no digit, so that fails too. On failure pos_ stays on the first
    // character that doesn't fit.
    bool ReadHex4(uint32_t& v) {
        v = 0;
        for (int k = 0; k < 4; ++k, ++pos_) {
            const char h = Peek();
            int d;
            if (h >= '0' && h <= '9') d = h - '0';
            else if (h >= 'a' && h <= 'f') d = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') d = h - 'A' + 10;
            else return false;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return true;
    }

    // Expects a code point that is no surrogate, which ReadEscape has ruled out by then. U+20AC
    // takes the three-byte branch and becomes E2 82 AC.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    bool Error(const char* what) {
        failure_ = what;
        return false;
    }

    std::string_view s_;
    size_t start_ = 0;
    size_t pos_ = 0;
    std::string failure_;
};

}  // namespace

bool ParseLanguageFile(std::string_view text, TextMap& out, LanguageFileIssue& error,
                       std::vector<LanguageFileIssue>* duplicates) {
    out.clear();
    Reader reader(text);
    if (reader.Parse(out, error, duplicates)) return true;
    // Parse fills `out` as it goes, so the entries read before the fault have to be dropped.
    // Duplicates noted before it stay in the caller's list.
    out.clear();
    return false;
}

}  // namespace bs
