/*
 * Makes SEG-2 files that are broken in one known way each, together with the outcome a reader
 * should report for them. A case can act at two moments: its recipe changes the description of a
 * good file before build_seg2 lays it out, and its bytes step changes the finished bytes, using
 * the offsets in the layout. The catalogue is built once and searched by name, and build_damaged
 * applies a case to a file the caller supplies. Callers count traces from 1, while the steps of a
 * case get an index from 0.
 */
#include "support/damaged_seg2.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace trimbora::testing {

namespace {

using part = damaged_part;
using effect = damage_effect;
using fault = seg2::format_fault;

// A literal passed here becomes a std::string that ends at its first zero byte, so contents with
// zeros are given as a vector instead, as "Zeros" is.
std::vector<unsigned char> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

// A file of these bytes, whatever the recipe.
damaged_seg2 replaced_by(const char* name, std::vector<unsigned char> replacement) {
    // The good file is still built first and then thrown away, so the layout that build_damaged
    // fills in describes that file and not these bytes.
    return {name,
            part::whole_file,
            effect::format_error,
            fault::not_seg2,
            nullptr,
            [replacement](std::vector<unsigned char>& bytes, const seg2_layout&, std::size_t) {
                // Copied, not moved: the case stays in the catalogue and may be built again.
                bytes = replacement;
            }};
}

// The file ends this many bytes after the start of one of its parts.
damaged_seg2 cut_at(const char* name, part where,
                    std::size_t (*offset)(const seg2_layout&, std::size_t trace)) {
    // The offset must lie inside the built file, since resize would pad a shorter one with zeros
    // instead of cutting it. It is a plain function pointer, so the lambdas passed for it cannot
    // capture anything.
    return {name,
            where,
            effect::cut_short,
            fault::not_seg2,
            nullptr,
            [offset](std::vector<unsigned char>& bytes, const seg2_layout& layout,
                     std::size_t trace) { bytes.resize(offset(layout, trace)); }};
}

// Cases that use the index t need that trace to exist in the good file. "MoreTracesThanPointers"
// needs at least one trace: with three, it claims 4 * 2 + 3 = 11 bytes of pointers.
std::vector<damaged_seg2> all_cases() {
    return {
        // Not SEG-2 at all.
        replaced_by("Empty", {}),
        replaced_by("OneByte", {0x55}),
        replaced_by("WrongId", std::vector<unsigned char>(64, 0x3A)),
        replaced_by("Zeros", std::vector<unsigned char>(100, 0)),
        replaced_by("ElfFile", bytes_of("\x7f"
                                        "ELF and so on")),
        replaced_by("TextFile", bytes_of("root:x:0:0:root:/root:/bin/bash\n"
                                         "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n")),
        // Counts that cannot be.
        {"MoreTracesThanPointers", part::file_descriptor, effect::format_error,
         fault::too_many_traces,
         [](seg2_file& f, std::size_t) {
             // One pointer fewer than traces, and 3 bytes that hold none.
             f.pointer_block_size = static_cast<std::int16_t>(4 * (f.traces.size() - 1) + 3);
         }},
        // 32816 bytes of pointer sub-block, a negative 16-bit number: no trace count fits.
        {"PointerSubBlockPast32767Bytes", part::file_descriptor, effect::format_error,
         fault::too_many_traces, [](seg2_file& f, std::size_t) { f.pointer_block_size = -32720; }},
        {"NegativeTraceCount", part::file_descriptor, effect::format_error,
         fault::negative_trace_count, [](seg2_file& f, std::size_t) { f.trace_count = -2; }},
        // A trace that cannot be read on.
        {"TraceIdStoredAs00_80", part::trace_descriptor, effect::format_error,
         fault::bad_trace_block_id,
         [](seg2_file& f, std::size_t t) { f.traces[t].block_id_bytes = 0x0080; }},
        {"TraceIdStoredAs84_C2", part::trace_descriptor, effect::format_error,
         fault::bad_trace_block_id,
         [](seg2_file& f, std::size_t t) { f.traces[t].block_id_bytes = 0x84C2; }},
        {"TooManySamples", part::trace_descriptor, effect::format_error, fault::too_many_samples,
         [](seg2_file& f, std::size_t t) { f.traces[t].sample_count = 65536; }},
        {"UnknownDataFormat", part::trace_descriptor, effect::unknown_data_format, fault::not_seg2,
         [](seg2_file& f, std::size_t t) { f.traces[t].format = 7; }},
        // Cut short in each part, or pointing past the end.
        cut_at("CutInFileDescriptor", part::file_descriptor,
               [](const seg2_layout&, std::size_t) -> std::size_t { return 10; }),
        cut_at("CutInPointers", part::pointers,
               [](const seg2_layout& l, std::size_t) { return l.pointers + 6; }),
        cut_at("CutInFileStrings", part::file_strings,
               [](const seg2_layout& l, std::size_t) { return l.file_strings + 5; }),
        cut_at("CutInTraceDescriptor", part::trace_descriptor,
               [](const seg2_layout& l, std::size_t t) { return l.traces[t].descriptor + 12; }),
        cut_at("CutInTraceStrings", part::trace_strings,
               [](const seg2_layout& l, std::size_t t) { return l.traces[t].strings + 5; }),
        cut_at("CutInTraceData", part::trace_data,
               [](const seg2_layout& l, std::size_t t) { return l.traces[t].data + 5; }),
        cut_at("CutBeforeTheTracesLastByte", part::trace_data,
               [](const seg2_layout& l, std::size_t t) { return l.traces[t].end - 1; }),
        {"PointerBeyondTheEnd", part::trace_descriptor, effect::cut_short, fault::not_seg2,
         [](seg2_file& f, std::size_t t) { f.traces[t].pointer = 0x10000000; }},
        // A descriptor block claimed so long that the data block would begin past the end.
        {"DataBlockBeyondTheEnd", part::trace_data, effect::cut_short, fault::not_seg2,
         [](seg2_file& f, std::size_t t) { f.traces[t].descriptor_block_size = 60000; },
         [](std::vector<unsigned char>& bytes, const seg2_layout& l, std::size_t t) {
             // Only 100 bytes remain from the start of the descriptor, which claims 60000, so the
             // data block would begin 59900 bytes past the end.
             bytes.resize(l.traces[t].descriptor + 100);
         }},
        // String lengths that cannot be.
        {"NegativeFileStringLength", part::file_strings, effect::impossible_length, fault::not_seg2,
         [](seg2_file& f, std::size_t) {
             // Only the last string's length is changed and its text kept, so the good file must
             // have at least one file string.
             f.strings.back() = {f.strings.back().text, -3};
         }},
        {"TraceStringLengthOne", part::trace_strings, effect::impossible_length, fault::not_seg2,
         [](seg2_file& f, std::size_t t) {
             // Replaces all of the trace's strings. SEG-2 counts the two bytes of the length field
             // in the length itself, so 1 is too small even for an empty string.
             f.traces[t].strings = {{"X", 1}};
         }},
    };
}

}  // namespace

// The static is filled on the first call and lives until the program ends, so references to its
// cases stay valid.
const std::vector<damaged_seg2>& damaged_seg2_catalogue() {
    static const std::vector<damaged_seg2> cases = all_cases();
    return cases;
}

// Compares whole names, case included. An unknown name throws, so a misspelt one cannot pass for a
// case.
const damaged_seg2& damaged_seg2_case(std::string_view name) {
    for (const damaged_seg2& c : damaged_seg2_catalogue())
        if (name == c.name) return c;
    throw std::invalid_argument("no damaged SEG-2 file named " + std::string(name));
}

// For callers that need no offsets: the layout is filled in and dropped.
std::vector<unsigned char> build_damaged(const damaged_seg2& damage, seg2_file good, int trace) {
    seg2_layout layout;
    return build_damaged(damage, std::move(good), trace, layout);
}

// The file is taken by value, so the recipe alters a copy and the caller's file can serve for the
// next case.
std::vector<unsigned char> build_damaged(const damaged_seg2& damage, seg2_file good, int trace,
                                         seg2_layout& layout) {
    // Trace 1 becomes index 0. A trace of 0 would wrap round to a huge index, so callers must
    // start at 1.
    const auto index = static_cast<std::size_t>(trace - 1);
    // Either step may be absent, and calling an empty one would fail, hence both checks.
    if (damage.recipe) damage.recipe(good, index);
    // Built after the recipe, so the offsets handed to the bytes step fit the altered file.
    std::vector<unsigned char> bytes = build_seg2(good, layout);
    // The layout is not updated after this step; following a cut, its offsets can lie beyond the
    // end of the returned bytes.
    if (damage.bytes) damage.bytes(bytes, layout, index);
    return bytes;
}

}  // namespace trimbora::testing
