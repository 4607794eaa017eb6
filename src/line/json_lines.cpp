/*
 * Builds one JSON object as text, member by member. The object starts as an open brace, each add
 * appends a key and its value, and line_of closes a copy, so the object itself stays open. String
 * values are made printable first and then escaped; keys go in as they are, so callers must pass
 * keys that need no escaping.
 */
#include "line/json_lines.h"

#include "text/printable.h"

namespace trimbora::line {

namespace {

// The length of the well-formed UTF-8 sequence that begins `text` at `at` (RFC 3629: no overlong
// forms, no surrogates, nothing past U+10FFFF), or 0 where none begins there.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        // Past the end this gives 0, which lies below every continuation range, so a sequence cut
        // off by the end of the text is refused without a separate length check.
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned lead = byte(0);
    const auto continuation = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // Only the second byte's range varies: after E0 it starts at A0 to exclude overlong forms,
        // and after ED it stops at 9F to exclude surrogates.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

void add_key(json_object& object, std::string_view key) {
    // A length of 1 means only the opening brace is there, so the first key gets no comma.
    if (object.text.size() > 1) object.text += ',';
    object.text += '"';
    object.text += key;
    object.text += "\":";
}

}  // namespace

void add(json_object& object, std::string_view key, std::string_view value) {
    add_key(object, key);
    object.text += '"';
    const std::string shown = text::printable_copy(value);
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t length = utf8_length(shown, at);
        if (length == 0) {
            // A byte that begins no well-formed UTF-8 sequence: JSON text must be UTF-8.
            object.text += "\\ufffd";
            // Advances one byte only, so whatever follows is judged afresh: E2 82 41 gives two
            // replacements and then "A".
            ++at;
            continue;
        }
        if (shown[at] == '"' || shown[at] == '\\') object.text += '\\';
        object.text.append(shown, at, length);
        at += length;
    }
    object.text += '"';
}

// Without this overload a string literal would convert to bool in preference to string_view and be
// written as true.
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
