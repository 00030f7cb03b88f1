// One value of a content file, seen through a small interface: ContentValue reads it,
// ContentWriter writes it. Field tables load and save through these, so a component's code never
// compiles the JSON library; only the loaders that parse and write files do, and they make and
// open these values with engine/core/content_json.h.
#pragma once

#include <cstddef>
#include <string>

namespace bs {

// A parsed value of the JSON library, never defined here: only content_json.h knows what it is.
struct JsonValue;

class ContentValue {
public:
    explicit ContentValue(const JsonValue* value) : value_(value) {}

    bool IsNull() const;
    bool IsBool() const;
    bool IsInteger() const;
    bool IsNumber() const;  // integer or not
    bool IsString() const;
    bool IsArray() const;

    // Only for a value of the kind asked.
    bool AsBool() const;
    long long AsInteger() const;
    double AsNumber() const;
    std::string AsString() const;

    // Elements of an array.
    size_t Size() const;
    ContentValue operator[](size_t index) const;

    // "a number", "a text", ... for error lines.
    std::string TypeName() const;
    const JsonValue* Raw() const { return value_; }

private:
    const JsonValue* value_;
};

class ContentWriter {
public:
    explicit ContentWriter(JsonValue* value) : value_(value) {}

    void SetBool(bool v);
    void SetInteger(long long v);
    void SetNumber(double v);
    void SetString(const std::string& v);
    // Makes the value an empty array; Append adds an element and writes it.
    void SetEmptyArray();
    ContentWriter Append();
    JsonValue* Raw() const { return value_; }

private:
    JsonValue* value_;
};

}  // namespace bs
