/*
 * Times work on the steady clock and turns the samples into medians and ratios published as
 * benchmark counters. Paired collects one subject and one baseline sample per Run, and Report must
 * follow the last Run. Both ways of measuring set the iteration time by hand, so their benchmarks
 * need manual timing.
 */
#include "Paired.h"

#include <algorithm>

namespace bench {

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 1, 2,
// 3, 4 gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void Paired::Run(const std::function<void()>& subject, const std::function<void()>& baseline) {
    double subjectTime = 0;
    // The count of earlier samples picks the order: baseline first on even turns, subject first on
    // odd ones.
    if (subject_.size() % 2 == 0) {
        baseline_.push_back(SecondsOf(baseline));
        subjectTime = SecondsOf(subject);
    } else {
        subjectTime = SecondsOf(subject);
        baseline_.push_back(SecondsOf(baseline));
    }
    subject_.push_back(subjectTime);
    state_.SetIterationTime(subjectTime);
}

void Paired::Report(double target) {
    const double subject = Median(subject_);
    const double baseline = Median(baseline_);
    state_.counters["ms"] = subject * 1000;
    state_.counters["baseline_ms"] = baseline * 1000;
    SetFigure(state_, "", baseline > 0 ? subject / baseline : 0, target);
}

void RunAtThreeSizes(benchmark::State& state, const std::function<double(int)>& secondsAt,
                     const std::array<std::string, 3>& counterNames, double scale, double target) {
    std::array<std::vector<double>, 3> samples;
    for (auto _ : state) {
        const int turn = static_cast<int>(samples[0].size());
        for (int i = 0; i < 3; ++i) {
            // Turn 0 runs sizes 0, 1, 2 and turn 1 runs 1, 2, 0, so no size keeps the same place.
            const int size = (i + turn) % 3;
            samples[size].push_back(secondsAt(size));
        }
        state.SetIterationTime(samples[2].back());
    }
    std::array<double, 3> medians;
    for (int size = 0; size < 3; ++size) {
        medians[size] = Median(samples[size]);
        state.counters[counterNames[size]] = medians[size] * scale;
    }
    SetFigure(state, "", medians[2] / medians[0], target);
    SetFigure(state, "100k_", medians[1] / medians[0], target);
}

void SetFigure(benchmark::State& state, const std::string& prefix, double ratio, double target) {
    state.counters[prefix + "ratio"] = ratio;
    state.counters[prefix + "target"] = target;
}

}  // namespace bench
