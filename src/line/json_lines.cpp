#include "line/json_lines.h"

#include "text/printable.h"

namespace trimbora::line {

namespace {

void add_key(json_object& object, std::string_view key) {
    if (object.text.size() > 1) object.text += ',';
    object.text += '"';
    object.text += key;
    object.text += "\":";
}

}  // namespace

void add(json_object& object, std::string_view key, std::string_view value) {
    add_key(object, key);
    object.text += '"';
    for (const char c : text::printable_copy(value)) {
        if (c == '"' || c == '\\') object.text += '\\';
        object.text += c;
    }
    object.text += '"';
}

void add(json_object& object, std::string_view key, const char* value) {
    add(object, key, std::string_view(value));
}

void add(json_object& object, std::string_view key, std::int64_t value) {
    add_key(object, key);
    object.text += std::to_string(value);
}

void add(json_object& object, std::string_view key, bool value) {
    add_key(object, key);
    object.text += value ? "true" : "false";
}

void add_json(json_object& object, std::string_view key, std::string_view json) {
    add_key(object, key);
    object.text += json;
}

std::string line_of(const json_object& object) {
    return object.text + "}\n";
}

}  // namespace trimbora::line
