// One value of a content file, seen through a small interface: ContentValue reads it,
// ContentWriter writes it. Field tables load and save through these, so a component's code never
// compiles the JSON library; only the loaders that parse and write files do.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace bs {

class ContentValue {
public:
    explicit ContentValue(const nlohmann::json& value) : value_(&value) {}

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
    const nlohmann::json& Json() const { return *value_; }

private:
    const nlohmann::json* value_;
};

class ContentWriter {
public:
    explicit ContentWriter(nlohmann::json& value) : value_(&value) {}

    void SetBool(bool v);
    void SetInteger(long long v);
    void SetNumber(double v);
    void SetString(const std::string& v);
    // Makes the value an empty array; Append adds an element and writes it.
    void SetEmptyArray();
    ContentWriter Append();
    nlohmann::json& Json() { return *value_; }

private:
    nlohmann::json* value_;
};

}  // namespace bs
