/*
 * Holds two constant tables that describe the binary reel header and the trace header field by
 * field, and hands them out as read-only spans. The reel table is joined at compile time from two
 * typed lists and two generated runs of unassigned words, while the trace table is typed out
 * whole. In both, an entry's byte plus its width is the next entry's byte, so a walk over a table
 * meets every byte of its header once. Nothing here changes at run time, so the calls need no
 * order.
 */
#include "segy/rev1_fields.h"

#include <array>

namespace trimbora::segy {

namespace {

// These fields fill bytes 3201-3260: three of 4 bytes and 24 of 2 make 60. The size is written
// out, so an added entry needs a larger number to compile, while a removed one would leave a
// zeroed entry with a null name at the end.
constexpr std::array<rev1_field, 27> assigned_binary{{
    {3201, 4, "job identification number"},
    {3205, 4, "line number"},
    {3209, 4, "reel number"},
    {3213, 2, "data traces per ensemble"},
    {3215, 2, "auxiliary traces per ensemble"},
    {3217, 2, "sample interval (us)"},
    {3219, 2, "original sample interval (us)"},
    {3221, 2, "samples per trace"},
    {3223, 2, "original samples per trace"},
    {3225, 2, "sample format code"},
    {3227, 2, "ensemble fold"},
    {3229, 2, "trace sorting code"},
    {3231, 2, "vertical sum code"},
    {3233, 2, "sweep frequency at start"},
    {3235, 2, "sweep frequency at end"},
    {3237, 2, "sweep length"},
    {3239, 2, "sweep type code"},
    {3241, 2, "trace number of sweep channel"},
    {3243, 2, "sweep trace taper length at start"},
    {3245, 2, "sweep trace taper length at end"},
    {3247, 2, "taper type"},
    {3249, 2, "correlated data traces"},
    {3251, 2, "binary gain recovered"},
    {3253, 2, "amplitude recovery method"},
    {3255, 2, "measurement system"},
    {3257, 2, "impulse signal polarity"},
    {3259, 2, "vibratory polarity code"},
}};

// Kept apart from the list above because 240 unassigned bytes lie between them; these three words
// end at byte 3506.
constexpr std::array<rev1_field, 3> revision_fields{{
    {3501, 2, "SEG-Y format revision number"},
    {3503, 2, "fixed length trace flag"},
    {3505, 2, "number of extended textual headers"},
}};

// The assigned fields with the unassigned ranges 3261-3500 and 3507-3600 as 16-bit words.
constexpr std::size_t binary_count = assigned_binary.size() + 120 + revision_fields.size() + 47;

// Joins the four pieces in byte order, which readers of the table rely on. The pieces must add up
// to binary_count, 27 + 120 + 3 + 47 = 197: one entry more would index past the array and fail to
// compile, one fewer would leave a zeroed entry at the end.
constexpr std::array<rev1_field, binary_count> make_binary() {
    std::array<rev1_field, binary_count> all{};
    std::size_t n = 0;
    for (const rev1_field& f : assigned_binary)
        all[n++] = f;
    // The last word begins at 3499 and covers bytes 3499-3500, so the run stops right before the
    // first revision field. Giving one of these bytes a named field means changing the bounds here
    // and the count in binary_count together.
    for (std::uint16_t b = 3261; b < 3501; b += 2)
        all[n++] = {b, 2, "unassigned"};
    for (const rev1_field& f : revision_fields)
        all[n++] = f;
    // Runs from 3507 to the word at 3599, which ends the 3600-byte reel header.
    for (std::uint16_t b = 3507; b < 3601; b += 2)
        all[n++] = {b, 2, "unassigned"};
    return all;
}

// Being constexpr, the table is complete before any code runs, so static initialisers elsewhere
// can use it too.
constexpr std::array<rev1_field, binary_count> binary = make_binary();

// Each entry starts where the one before ends: 69 + 2 = 71, 71 + 2 = 73, up to 237 + 4 = 241, just
// past the header. A 4-byte field need not lie on a 4-byte boundary: the one at 219 is 218 bytes
// into the record, so it has to be loaded bytewise or copied out. It and the word at 223 split one
// six-byte field, as no entry here is wider than 4.
constexpr rev1_field trace[] = {
    {1, 4, "trace sequence number within line"},
    {5, 4, "trace sequence number within file"},
    {9, 4, "original field record number"},
    {13, 4, "trace number within field record"},
    {17, 4, "energy source point number"},
    {21, 4, "ensemble number"},
    {25, 4, "trace number within ensemble"},
    {29, 2, "trace identification code"},
    {31, 2, "vertically summed traces"},
    {33, 2, "horizontally stacked traces"},
    {35, 2, "data use"},
    {37, 4, "source to receiver group distance"},
    {41, 4, "receiver group elevation"},
    {45, 4, "surface elevation at source"},
    {49, 4, "source depth below surface"},
    {53, 4, "datum elevation at receiver group"},
    {57, 4, "datum elevation at source"},
    {61, 4, "water depth at source"},
    {65, 4, "water depth at group"},
    {69, 2, "elevation and depth scalar"},
    {71, 2, "coordinate scalar"},
    {73, 4, "source X"},
    {77, 4, "source Y"},
    {81, 4, "group X"},
    {85, 4, "group Y"},
    {89, 2, "coordinate units"},
    {91, 2, "weathering velocity"},
    {93, 2, "subweathering velocity"},
    {95, 2, "uphole time at source (ms)"},
    {97, 2, "uphole time at group (ms)"},
    {99, 2, "source static correction (ms)"},
    {101, 2, "group static correction (ms)"},
    {103, 2, "total static applied (ms)"},
    {105, 2, "lag time A (ms)"},
    {107, 2, "lag time B (ms)"},
    {109, 2, "delay recording time (ms)"},
    {111, 2, "mute time start (ms)"},
    {113, 2, "mute time end (ms)"},
    {115, 2, "number of samples"},
    {117, 2, "sample interval (us)"},
    {119, 2, "gain type"},
    {121, 2, "instrument gain constant (dB)"},
    {123, 2, "instrument early or initial gain (dB)"},
    {125, 2, "correlated"},
    {127, 2, "sweep frequency at start"},
    {129, 2, "sweep frequency at end"},
    {131, 2, "sweep length (ms)"},
    {133, 2, "sweep type"},
    {135, 2, "sweep trace taper length at start (ms)"},
    {137, 2, "sweep trace taper length at end (ms)"},
    {139, 2, "taper type"},
    {141, 2, "alias filter frequency"},
    {143, 2, "alias filter slope"},
    {145, 2, "notch filter frequency"},
    {147, 2, "notch filter slope"},
    {149, 2, "low-cut frequency"},
    {151, 2, "high-cut frequency"},
    {153, 2, "low-cut slope"},
    {155, 2, "high-cut slope"},
    {157, 2, "year data recorded"},
    {159, 2, "day of year"},
    {161, 2, "hour of day"},
    {163, 2, "minute of hour"},
    {165, 2, "second of minute"},
    {167, 2, "time basis code"},
    {169, 2, "trace weighting factor"},
    {171, 2, "geophone group number of roll switch position one"},
    {173, 2, "geophone group number of trace number one"},
    {175, 2, "geophone group number of last trace"},
    {177, 2, "gap size"},
    {179, 2, "over travel"},
    {181, 4, "ensemble X"},
    {185, 4, "ensemble Y"},
    {189, 4, "in-line number"},
    {193, 4, "cross-line number"},
    {197, 4, "shotpoint number"},
    {201, 2, "shotpoint scalar"},
    {203, 2, "trace value measurement unit"},
    {205, 4, "transduction constant mantissa"},
    {209, 2, "transduction constant exponent"},
    {211, 2, "transduction units"},
    {213, 2, "device or trace identifier"},
    {215, 2, "time scalar"},
    {217, 2, "source type or orientation"},
    {219, 4, "source energy direction, first part"},
    {223, 2, "source energy direction, last part"},
    {225, 4, "source measurement mantissa"},
    {229, 2, "source measurement exponent"},
    {231, 2, "source measurement unit"},
    {233, 4, "unassigned (trimbora: first header float)"},
    {237, 4, "unassigned (trimbora: scale factor)"},
};

}  // namespace

// The span points at static storage and stays valid for the whole run. Its byte numbers count from
// the start of the file, so the first entry, 3201, is at offset 3200 of the reel header.
std::span<const rev1_field> binary_header_fields() {
    return binary;
}

// The length follows from the array itself, so an entry added to the table needs no count changed.
// Byte numbers restart at 1 for each trace header.
std::span<const rev1_field> trace_header_fields() {
    return trace;
}

}  // namespace trimbora::segy
