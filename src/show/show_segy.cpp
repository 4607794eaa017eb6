#include "show/show_segy.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "segy/byte_numbers.h"
#include "segy/ebcdic.h"
#include "segy/segy_reader.h"
#include "show/read_status.h"
#include "text/printable.h"

namespace trimbora::show {

namespace {

using platform::byte_order;

const char* time_basis_name(int code) {
    switch (code) {
        case 1:
            return "local";
        case 2:
            return "GMT";
        case 3:
            return "other";
        case 4:
            return "UTC";
        case 5:
            return "GPS";
        default:
            return "not given";
    }
}

// What a rev 2 file holds beyond rev 1: the exact interval (0 leaves it to 3217-3218), the time
// basis, where the traces are and how long their headers.
void show_rev2_fields(std::FILE* out, const segy::segy_reader& r) {
    using namespace segy::byte::reel;
    const int basis = segy::reel_int16(r, time_basis);
    std::fprintf(out, "  bytes 3501-3502 SEG-Y revision         %u.%u\n",
                 unsigned{r.major_revision}, unsigned{r.minor_revision});
    std::fprintf(out, "  bytes 3273-3280 exact interval (us)    %.17g\n",
                 segy::reel_double(r, exact_sample_interval));
    std::fprintf(out, "  bytes 3511-3512 time basis code        %d (%s)\n", basis,
                 time_basis_name(basis));
    std::fprintf(out, "  bytes 3513-3520 traces in the file     %llu\n",
                 static_cast<unsigned long long>(segy::reel_uint64(r, trace_count)));
    std::fprintf(out, "  bytes 3505-3506 extended text headers  %d\n",
                 segy::reel_int16(r, extended_text_headers));
    std::fprintf(
        out, "  bytes 3507-3510 extra trace headers    %u\n",
        static_cast<unsigned>(segy::uint32_at(r.reel.data(), additional_trace_headers, r.order)));
    std::fprintf(out, "  first trace at byte offset             %llu\n",
                 static_cast<unsigned long long>(r.first_trace));
}

void show_reel(std::FILE* out, const segy::segy_reader& r) {
    const bool ebcdic = segy::looks_like_ebcdic(r.reel.data(), segy::text_header_bytes);
    std::fprintf(out, "Byte order: %s; text header %s\n",
                 r.order == byte_order::little ? "little-endian (as trimbora writes it)"
                                               : "big-endian (standard SEG-Y)",
                 ebcdic ? "EBCDIC" : "ASCII");
    // The standard's forty 80-byte cards, by their numbers: trimbora's text cards are the odd
    // ones (a dictionary's slot i is card 2i-1), other writers may fill any.
    std::fprintf(out, "Reel header text cards (80 bytes each, the empty ones left out):\n");
    for (std::size_t card = 1; card <= 40; ++card) {
        const unsigned char* text = r.reel.data() + (card - 1) * 80;
        std::string line;
        for (std::size_t i = 0; i < 80 && text[i] != 0; ++i)
            line.push_back(static_cast<char>(ebcdic ? segy::ebcdic_to_ascii(text[i]) : text[i]));
        line = text::printable_copy(line);
        // A standard copy pads its cards with spaces where trimbora leaves zeros.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty())
            std::fprintf(out, "  card %2zu, bytes %4zu-%4zu: %s\n", card, (card - 1) * 80 + 1,
                         card * 80, line.c_str());
    }
    std::fprintf(out, "Reel header binary part:\n");
    std::fprintf(out, "  bytes 3213-3214 traces per record      %d\n",
                 segy::reel_int16(r, segy::byte::reel::traces_per_record));
    std::fprintf(out, "  bytes 3217-3218 sample interval (us)   %d\n",
                 segy::reel_int16(r, segy::byte::reel::sample_interval));
    std::fprintf(out, "  bytes 3221-3222 samples per trace      %u\n",
                 unsigned{segy::reel_uint16(r, segy::byte::reel::samples_per_trace)});
    std::fprintf(out, "  bytes 3225-3226 sample format code     %d (%s)\n", r.format_code,
                 r.format_code == segy::ibm_format_code ? "IBM float" : "IEEE float");
    std::fprintf(out, "  bytes 3229-3230 trace sorting code     %d\n",
                 segy::reel_int16(r, segy::byte::reel::trace_sorting_code));
    std::fprintf(out, "  bytes 3255-3256 measurement system     %d\n",
                 segy::reel_int16(r, segy::byte::reel::measurement_system));
    if (r.major_revision >= 2) show_rev2_fields(out, r);
}

struct row {
    std::uint64_t number, offset;
    std::int32_t record, channel, esp, cdp, distance, source_x, group_x;
    int id, scalar;
    unsigned count;
    int interval, delay, year, day, hour, minute, second;
};

// The header fields of a row; its peak is read only for the rows printed.
row row_of(const segy::segy_trace& t) {
    using namespace segy::byte::trace;
    return {t.number,
            t.offset,
            segy::trace_int32(t, field_record),
            segy::trace_int32(t, channel),
            segy::trace_int32(t, energy_source_point),
            segy::trace_int32(t, ensemble),
            segy::trace_int32(t, source_group_distance),
            segy::trace_int32(t, source_x),
            segy::trace_int32(t, group_x),
            segy::trace_int16(t, trace_identification),
            segy::trace_int16(t, coordinate_scalar),
            segy::trace_uint16(t, sample_count),
            segy::trace_int16(t, sample_interval),
            segy::trace_int16(t, delay),
            segy::trace_int16(t, year),
            segy::trace_int16(t, day_of_year),
            segy::trace_int16(t, hour),
            segy::trace_int16(t, minute),
            segy::trace_int16(t, second)};
}

double peak_of(const segy::segy_trace& t, std::uint16_t format_code) {
    double peak = 0;
    for (std::size_t i = 0; i < t.count; ++i)
        peak = std::fmax(peak, std::fabs(segy::sample_value(t.samples[i], format_code)));
    return peak;
}

// Prints a row with the peak of its trace's samples, read again by themselves.
void print_row(std::FILE* out, const row& r, segy::segy_reader& reader) {
    segy::segy_trace trace;
    segy::trace_alone_at(reader, r.offset, r.number, trace);
    const double peak = peak_of(trace, reader.format_code);
    std::fprintf(out,
                 "%6llu %6ld %5ld %5ld %5ld %4d %4d %8ld %8ld %6ld %5u %6d %5d %4d/%03d "
                 "%02d:%02d:%02d %10.4f\n",
                 static_cast<unsigned long long>(r.number), static_cast<long>(r.record),
                 static_cast<long>(r.channel), static_cast<long>(r.esp), static_cast<long>(r.cdp),
                 r.id, r.scalar, static_cast<long>(r.source_x), static_cast<long>(r.group_x),
                 static_cast<long>(r.distance), r.count, r.interval, r.delay, r.year, r.day, r.hour,
                 r.minute, r.second, peak);
}

void print_table_head(std::FILE* out) {
    std::fprintf(out, "First and last trace of each shot (byte numbers in brackets):\n");
    std::fprintf(out, "%6s %6s %5s %5s %5s %4s %4s %8s %8s %6s %5s %6s %5s %8s %8s %10s\n", "trace",
                 "record", "chan", "esp", "cdp", "id", "scal", "source_x", "group_x", "dist",
                 "nsamp", "dt_us", "delay", "yr/day", "time", "peak");
    // The year/day and time columns give the byte number of their first field only. The peak has
    // none, since it is computed from the samples.
    std::fprintf(out, "%6s %6s %5s %5s %5s %4s %4s %8s %8s %6s %5s %6s %5s %8s %8s %10s\n", "",
                 "[9]", "[13]", "[17]", "[21]", "[29]", "[71]", "[73]", "[81]", "[37]", "[115]",
                 "[117]", "[109]", "[157]", "[161]", "");
}

}  // namespace

int show_segy(std::FILE* out, std::FILE* err, const std::string& path) {
    // A first pass counts the whole traces from their headers, a second prints them: the summary
    // line comes first and memory stays that of one buffer. Only the rows printed have their
    // samples read.
    std::uint64_t whole = 0;
    std::optional<segy::read_error> cut;
    segy::segy_reader reader;
    {
        segy::segy_trace trace;
        try {
            segy::open_segy(reader, path);
            while (segy::next_trace_header(reader, trace))
                whole = trace.number;
        } catch (const segy::read_error& e) {
            if (!shown_up_to_error(e)) return say_read_error(out, err, e, path);
            cut = e;
        }
    }

    segy::segy_trace trace;
    try {
        segy::rewind_segy(reader);
        show_reel(out, reader);
        std::fprintf(out, "Traces: %llu, %llu bytes in all%s\n",
                     static_cast<unsigned long long>(whole),
                     static_cast<unsigned long long>(reader.size),
                     cut ? " (the last bytes hold no whole trace)" : "");
        print_table_head(out);
        std::optional<row> previous;
        bool previous_printed = false;
        // Printing a row reads its trace again and the next header after it: rows are printed
        // in file order, so the pass goes on from there.
        while (trace.number < whole && segy::next_trace_header(reader, trace)) {
            const row current = row_of(trace);
            const bool first = !previous || previous->esp != current.esp;
            if (previous && first && !previous_printed) print_row(out, *previous, reader);
            if (first) print_row(out, current, reader);
            previous = current;
            previous_printed = first;
        }
        if (previous && !previous_printed) print_row(out, *previous, reader);
    } catch (const segy::read_error& e) {
        // Met in the second pass, which reads no further than the first found whole traces.
        say_read_error(out, err, e, path);
        return status_not_segy;
    }
    if (cut) return say_read_error(out, err, *cut, path);
    return 0;
}

}  // namespace trimbora::show
