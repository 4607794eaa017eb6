// Micro-benchmarks of the per-sample loops, each over one trace of 16000 samples held in cache,
// reported in samples per second (items_per_second).
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/byte_order.h"
#include "seg2/decode_samples.h"
#include "segy/finish_trace.h"
#include "segy/ibm_float.h"

namespace {

using namespace trimbora;

constexpr std::uint32_t trace_samples = 16000;

// A decaying wavelet with some noise, as counts of a 24-bit recorder.
double wavelet(std::uint32_t i) {
    const double t = static_cast<double>(i) / 12.0;
    const double noise = static_cast<double>((i * 2654435761u) % 2001) / 1000.0 - 1.0;
    return 12000.0 * std::exp(-t / 300.0) * std::sin(t) + 25.0 * noise;
}

// One data block of `trace_samples` samples in `code`, little-endian.
std::vector<unsigned char> data_block(int code) {
    std::vector<unsigned char> raw(
        seg2::data_block_bytes(static_cast<std::uint8_t>(code), trace_samples));
    auto put = [&](std::size_t at, std::uint64_t value, int width) {
        for (int b = 0; b < width; ++b)
            raw[at + b] = static_cast<unsigned char>(value >> (8 * b));
    };
    for (std::uint32_t i = 0; i < trace_samples; ++i) {
        const double v = wavelet(i);
        switch (code) {
            case 1:
                put(2 * i, static_cast<std::uint16_t>(std::lround(v)), 2);
                break;
            case 2:
                put(4 * i, static_cast<std::uint32_t>(std::lround(64 * v)), 4);
                break;
            case 3: {
                // Mantissa and shift of 16 x v, one's complement like the recorders store it.
                long m = std::lround(16 * v);
                unsigned shift = 0;
                while (m > 32767 || m < -32767) {
                    m /= 2;
                    ++shift;
                }
                const std::size_t group = i / 4 * 10;
                const unsigned k = i % 4;
                raw[group] =
                    static_cast<unsigned char>(raw[group] | (k < 2 ? shift << (4 * k) : 0));
                raw[group + 1] = static_cast<unsigned char>(raw[group + 1] |
                                                            (k >= 2 ? shift << (4 * (k - 2)) : 0));
                put(group + 2 + 2 * k, static_cast<std::uint16_t>(m < 0 ? m - 1 : m), 2);
                break;
            }
            case 4:
                put(4 * i, std::bit_cast<std::uint32_t>(static_cast<float>(v / 1000)), 4);
                break;
            default:
                put(8 * i, std::bit_cast<std::uint64_t>(v / 1000), 8);
                break;
        }
    }
    return raw;
}

std::vector<std::uint32_t> ieee_samples() {
    std::vector<std::uint32_t> samples(trace_samples);
    for (std::uint32_t i = 0; i < trace_samples; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(static_cast<float>(wavelet(i) / 1000));
    return samples;
}

void set_samples_per_second(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * trace_samples);
}

// Data block to IEEE singles, per data format code, in each byte order a file may have.
void convert_samples(benchmark::State& state) {
    const auto code = static_cast<std::uint8_t>(state.range(0));
    const bool big = state.range(1) != 0;
    std::vector<unsigned char> raw = data_block(code);
    const std::size_t width = seg2::data_item_width(code);
    if (big) platform::reverse_each(raw.data(), raw.size() / width, width);
    std::vector<std::uint32_t> samples(trace_samples);
    for (auto _ : state) {
        seg2::convert_samples(code, raw.data(), trace_samples, samples.data(),
                              big ? platform::byte_order::big : platform::byte_order::little);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    set_samples_per_second(state);
}
BENCHMARK(convert_samples)
    ->ArgNames({"format", "big_endian"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}});

// Scaling in place. Each iteration scales by a factor and the next by its inverse, so the values
// stay in range over any number of iterations. Stack 1 and 2 take the reciprocal path, stack 3
// the division.
void scale_samples(benchmark::State& state) {
    const auto stack = static_cast<std::int16_t>(state.range(0));
    std::vector<std::uint32_t> samples = ieee_samples();
    bool up = false;
    for (auto _ : state) {
        segy::scale_samples(samples.data(), trace_samples, up ? 400.0f : 0.0025f, stack);
        up = !up;
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    set_samples_per_second(state);
}
BENCHMARK(scale_samples)->ArgName("stack")->Arg(1)->Arg(2)->Arg(3);

// IEEE to IBM in place; the IBM patterns of one iteration are read as IEEE singles by the next,
// and every one of them is a normal number.
void ieee_to_ibm(benchmark::State& state) {
    std::vector<std::uint32_t> samples = ieee_samples();
    for (auto _ : state) {
        segy::ieee_to_ibm(samples.data(), samples.data(), trace_samples);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    set_samples_per_second(state);
}
BENCHMARK(ieee_to_ibm);

// What finish_trace does to the samples of every trace: scaling, then IBM conversion. The
// samples are refreshed from a copy before each iteration, which is counted too.
void scale_and_ieee_to_ibm(benchmark::State& state) {
    const auto stack = static_cast<std::int16_t>(state.range(0));
    const std::vector<std::uint32_t> decoded = ieee_samples();
    std::vector<std::uint32_t> samples(trace_samples);
    for (auto _ : state) {
        std::copy(decoded.begin(), decoded.end(), samples.begin());
        segy::scale_samples(samples.data(), trace_samples, 0.0025f, stack);
        segy::ieee_to_ibm(samples.data(), samples.data(), trace_samples);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    set_samples_per_second(state);
}
BENCHMARK(scale_and_ieee_to_ibm)->ArgName("stack")->Arg(1)->Arg(3);

// finish_trace as the run calls it for every trace: the samples' scaling and conversion in one
// pass for a stack count of 1, two passes otherwise, plus the header's few fields. The samples are
// refreshed from a copy before each iteration, which is counted too.
void finish_trace(benchmark::State& state) {
    const auto stack = static_cast<std::int16_t>(state.range(0));
    const std::vector<std::uint32_t> decoded = ieee_samples();
    std::vector<std::uint32_t> samples(trace_samples);
    segy::trace_header header;
    for (auto _ : state) {
        std::copy(decoded.begin(), decoded.end(), samples.begin());
        header.set_word(16, stack);
        header.set_float32(119, 0.0025f);
        const segy::trace_header written =
            segy::finish_trace(header, samples.data(), trace_samples, 1001, 1);
        benchmark::DoNotOptimize(written.bytes.data());
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    set_samples_per_second(state);
}
BENCHMARK(finish_trace)->ArgName("stack")->Arg(1)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
