// The per-record QC measures over one shot of 48 traces x 4000 samples (0.25 ms, 5 m apart),
// reported in samples per second (items_per_second): the per-sample passes and the neighbours'
// correlations within the lag window, with the buffers reused from record to record.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "qc/record_measures.h"

namespace {

using namespace trimbora;

constexpr int channels = 48;
constexpr int samples = 4000;

std::vector<std::vector<float>> shot() {
    std::vector<std::vector<float>> traces(channels, std::vector<float>(samples));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i) {
            const double t = i * 0.00025 - 0.02 - c * 5.0 / 1500;
            const double noise =
                static_cast<double>((static_cast<std::uint32_t>(i + c * samples) * 2654435761u) %
                                    2001) /
                    1000.0 -
                1.0;
            traces[c][i] = static_cast<float>(
                std::round(8000 * std::exp(-t * t * 4000) * std::cos(250 * t) + 30 * noise));
        }
    return traces;
}

void BM_MeasureRecord(benchmark::State& state) {
    const auto traces = shot();
    qc::record_input record;
    for (int c = 0; c < channels; ++c) {
        qc::trace_input trace;
        trace.samples = traces[c];
        trace.channel = c + 1;
        trace.group_x = 5.0 * c;
        trace.sample_interval = 0.00025;
        trace.delay = -0.01;
        record.traces.push_back(trace);
    }
    qc::workspace buffers;
    const qc::thresholds limits;
    for (auto _ : state)
        benchmark::DoNotOptimize(qc::measure_record(record, limits, buffers));
    state.SetItemsProcessed(state.iterations() * channels * samples);
}
BENCHMARK(BM_MeasureRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
