// libFuzzer target: a fuzzed dictionary, then fuzzed strings applied to it. The input is the
// dictionary's text up to its first zero byte, then the strings, each ended by a zero byte;
// every string is cut to the 99 characters a string list entry can hand on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "keywords/apply_keyword_string.h"
#include "keywords/dictionary.h"
#include "keywords/dictionary_error.h"
#include "run/messages.h"
#include "seg2/string_list.h"
#include "segy/header_record.h"

namespace {

std::FILE* null_console() {
    static std::FILE* console = [] {
        std::FILE* made = std::fopen("/dev/null", "w");
        if (!made) std::abort();
        return made;
    }();
    return console;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace keywords = trimbora::keywords;
    std::FILE* console = null_console();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end_of_dictionary = input.find('\0');

    keywords::keyword_table table;
    try {
        table = keywords::parse_keyword_table(input.substr(0, end_of_dictionary));
    } catch (const keywords::dictionary_error&) {
        return 0;  // too many parameters: a documented end of the run
    }
    if (end_of_dictionary == std::string_view::npos) return 0;

    trimbora::segy::headers headers;
    std::string_view rest = input.substr(end_of_dictionary + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string_view string =
            rest.substr(0, std::min(end, trimbora::seg2::max_string_length));
        // A copy of exactly the string's bytes, unterminated, as the reader hands on a view of its
        // buffer: reading past the string's end is caught.
        const auto text = std::make_unique<char[]>(string.size());
        std::memcpy(text.get(), string.data(), string.size());
        keywords::apply_keyword_string(table, std::string_view(text.get(), string.size()), headers,
                                       [&](const keywords::keyword_event& event) {
                                           trimbora::run::report_keyword_event(console, event);
                                       });
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return 0;
}
