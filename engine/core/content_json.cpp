// ContentValue and ContentWriter are JSON underneath: their members live here, beside the casts
// between the two, so content_value.h stays free of the JSON library.
#include "engine/core/content_json.h"

namespace bs {

namespace {
const nlohmann::json& J(const ContentValue& v) { return JsonOf(v); }
}  // namespace

bool ContentValue::IsNull() const { return J(*this).is_null(); }
bool ContentValue::IsBool() const { return J(*this).is_boolean(); }
// Goes by how the number was parsed, not by its worth: 3 is an integer, 3.0 is not, while IsNumber
// accepts both.
bool ContentValue::IsInteger() const { return J(*this).is_number_integer(); }
bool ContentValue::IsNumber() const { return J(*this).is_number(); }
bool ContentValue::IsString() const { return J(*this).is_string(); }
bool ContentValue::IsArray() const { return J(*this).is_array(); }
// The As... readers throw a JSON type error on a value of the wrong kind, so ask the matching
// Is... first. AsInteger on 2.7 doesn't throw: it cuts the number to 2.
bool ContentValue::AsBool() const { return J(*this).get<bool>(); }
long long ContentValue::AsInteger() const { return J(*this).get<long long>(); }
double ContentValue::AsNumber() const { return J(*this).get<double>(); }
std::string ContentValue::AsString() const { return J(*this).get<std::string>(); }
size_t ContentValue::Size() const { return J(*this).size(); }
// The index isn't checked against the array's end, so keep it below Size(). The result is a view
// into the same JSON tree and copies nothing.
ContentValue ContentValue::operator[](size_t index) const { return ContentOf(J(*this)[index]); }
std::string ContentValue::TypeName() const { return detail::JsonTypeName(J(*this)); }

void ContentWriter::SetBool(bool v) { JsonOf(*this) = v; }
void ContentWriter::SetInteger(long long v) { JsonOf(*this) = v; }
void ContentWriter::SetNumber(double v) { JsonOf(*this) = v; }
void ContentWriter::SetString(const std::string& v) { JsonOf(*this) = v; }
void ContentWriter::SetEmptyArray() { JsonOf(*this) = nlohmann::json::array(); }
// A null value becomes an array on the first push. The returned writer points into the array's
// storage, which another Append may move, so finish one element before appending the next.
ContentWriter ContentWriter::Append() {
    nlohmann::json& array = JsonOf(*this);
    array.push_back(nullptr);
    return WriterOf(array.back());
}

}  // namespace bs
