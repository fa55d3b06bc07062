#pragma once
// Timing against a baseline on a shared, noisy machine: the subject and its baseline run in
// turns, once each per benchmark iteration (their order alternating), and the figure is the
// ratio of their medians, so a burst of load from elsewhere hits both.
//
//   Paired paired(state);
//   for (auto _ : state) {
//       paired.Run([&] { query.Open(); }, [&] { ReadAsText(db, sql); });
//       query.Close();
//   }
//   paired.Report(1.5);  // counters: ms, baseline_ms, ratio, target

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Seconds one call takes.
double SecondsOf(const std::function<void()>& work);
double Median(std::vector<double> values);

class Paired {
  public:
    explicit Paired(benchmark::State& state) : state_(state) {}
    // Times both and hands the subject's time to the benchmark as the iteration's time.
    void Run(const std::function<void()>& subject, const std::function<void()>& baseline);
    void Report(double target);

  private:
    benchmark::State& state_;
    std::vector<double> subject_;
    std::vector<double> baseline_;
};

// The same work at three sizes, small to large, timed in turns (the order rotating from one
// iteration to the next); `secondsAt(size)` times it once. Reports each size's median under
// its counter name (times `scale`), and the large and middle sizes against the small one as
// figures "ratio" and "100k_ratio": flat when both are at most `target`.
void RunAtThreeSizes(benchmark::State& state, const std::function<double(int)>& secondsAt,
                     const std::array<std::string, 3>& counterNames, double scale, double target);

// Counters named "<what>ratio" with a "<what>target" beside them are figures that the summary
// at the end of the run lists; a ratio is met when it is at most its target.
void SetFigure(benchmark::State& state, const std::string& prefix, double ratio, double target);

}  // namespace bench
