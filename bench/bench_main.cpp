// The benchmarks of the data layer and the grid against the physical limit: each figure is a
// ratio to a baseline measured in the same run. Qt runs on its offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "BenchDatabase.h"
#include "SummaryReporter.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // scripts/run-benchmarks.sh loads the server from the large file: made here when missing.
    if (argc == 2 && std::strcmp(argv[1], "--large-database") == 0) {
        std::printf("%s\n", qPrintable(bench::LargeDatabase()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
