/*
 * Prints the usual console report while collecting ratio counters that have a target, then lists
 * them as a table at the end. ReportRuns gathers the figures and Finalize prints them.
 */
#include "SummaryReporter.h"

#include <cstdio>

namespace bench {

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    const std::string suffix = "ratio";
    for (const Run& run : runs) {
        for (const auto& [name, counter] : run.counters) {
            if (name.size() < suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
                continue;
            }
            // The rest of the name pairs the counters: "100k_ratio" leaves "100k_" and looks for
            // "100k_target". Without that partner the ratio is left out of the table.
            const std::string prefix = name.substr(0, name.size() - suffix.size());
            const auto target = run.counters.find(prefix + "target");
            if (target != run.counters.end()) {
                figures_.push_back({run.benchmark_name() + (prefix.empty() ? "" : " " + prefix),
                                    counter.value, target->second.value});
            }
        }
    }
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fprintf(out, "\n%-58s %9s %9s  %s\n", "Figure (ratio to its baseline)", "measured",
                 "target", "");
    for (const Figure& f : figures_) {
        // A ratio equal to its target counts as met.
        std::fprintf(out, "%-58s %8.2fx  <=%5.2fx  %s\n", f.name.c_str(), f.ratio, f.target,
                     f.ratio <= f.target ? "met" : "MISSED");
    }
    std::fflush(out);
}

}  // namespace bench
