/*
 * Forwards each small read or write to the JSON library, which keeps the full library header out
 * of the code that includes only content_value.h. Both classes hold a bare pointer to a JSON value
 * owned elsewhere, so that value must outlive them.
 */
#include "engine/core/content_value.h"

#include <nlohmann/json.hpp>

#include "engine/core/type_info.h"  // JsonTypeName

namespace bs {

bool ContentValue::IsNull() const { return value_->is_null(); }
bool ContentValue::IsBool() const { return value_->is_boolean(); }
// Goes by how the number was written: 3 passes, 3.0 does not.
bool ContentValue::IsInteger() const { return value_->is_number_integer(); }
bool ContentValue::IsNumber() const { return value_->is_number(); }
bool ContentValue::IsString() const { return value_->is_string(); }
bool ContentValue::IsArray() const { return value_->is_array(); }
bool ContentValue::AsBool() const { return value_->get<bool>(); }
long long ContentValue::AsInteger() const { return value_->get<long long>(); }
double ContentValue::AsNumber() const { return value_->get<double>(); }
std::string ContentValue::AsString() const { return value_->get<std::string>(); }
size_t ContentValue::Size() const { return value_->size(); }
// The index isn't checked; it must be below Size().
ContentValue ContentValue::operator[](size_t index) const { return ContentValue((*value_)[index]); }
std::string ContentValue::TypeName() const { return detail::JsonTypeName(*value_); }

void ContentWriter::SetBool(bool v) { *value_ = v; }
void ContentWriter::SetInteger(long long v) { *value_ = v; }
void ContentWriter::SetNumber(double v) { *value_ = v; }
void ContentWriter::SetString(const std::string& v) { *value_ = v; }
void ContentWriter::SetEmptyArray() { *value_ = nlohmann::json::array(); }
// The returned writer points into the array, and a further Append may move the elements, so finish
// writing one before appending the next.
ContentWriter ContentWriter::Append() {
    value_->push_back(nullptr);
    return ContentWriter(value_->back());
}

}  // namespace bs
