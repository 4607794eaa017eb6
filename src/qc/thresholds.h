#pragma once

// The rules' thresholds, each with its default; every one is meant to become an option.
namespace trimbora::qc {

struct thresholds {
    // dead: every sample equal, or RMS below this times the record's median RMS
    double dead_of_record_median = 1e-4;
    // weak / wild: RMS below / above these times the median RMS of the trace's neighbours
    double weak_of_neighbours = 0.1;
    double wild_of_neighbours = 10;
    // clipped: at least this many runs of at least this many samples at the largest |value|
    int clipped_runs = 3;
    int clipped_run_length = 3;
    // spike: a sample above this times both neighbouring samples and above this times the RMS
    double spike_of_adjacent = 10;
    double spike_of_rms = 20;
    // reversed: lag window +-(receiver spacing / this velocity), in m/s
    double reversed_velocity = 200;
    // the spacing taken where neither the traces nor their group x give one, metres
    double assumed_receiver_spacing = 5;
    // and the peaks taken as signs only from this normalised correlation on: below it, noise
    // alone decides the sign
    double reversed_min_correlation = 0.7;
    // noisy before time 0: RMS before time 0 above this times the RMS after. Pre-trigger
    // windows are short and far receivers hear little of the shot, so an ordinary far trace
    // holds about as much before as after: only more before than after is a noisy channel.
    double noisy_before_of_after = 1.5;
    // misfire: the median trace's RMS after time 0 below this times before
    // (a weak source over strong ambient noise still gives a fifth more after than before; a
    // misfire gives the same)
    double misfire_after_of_before = 1.1;
    // bad record: at least max(this count, this fraction) of the seismic traces flagged dead,
    // weak, wild or clipped, or this many adjacent ones
    int bad_record_traces = 2;
    double bad_record_fraction = 0.05;
    int bad_record_adjacent = 3;
};

}  // namespace trimbora::qc
