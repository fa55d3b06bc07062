#pragma once
// The console report of Google Benchmark, followed by one line per figure: the ratio measured,
// its target and whether it was met.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    struct Figure {
        std::string name;
        double ratio;
        double target;
    };
    std::vector<Figure> figures_;
};

}  // namespace bench
