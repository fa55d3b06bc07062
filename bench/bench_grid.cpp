// B6: painting one screenful of a grid (offscreen) over 100,000 and 1,000,000 rows, against
// the same grid over 1,000 rows: the cost must not grow with the rows fetched.
#include <QApplication>
#include <QImage>
#include <array>

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Paired.h"
#include "controls/TDBEdit.h"  // TDBGrid.h needs it complete
#include "controls/TDBGrid.h"
#include "data/TDataSource.h"

namespace bench {

namespace {

// A read-only line grid in a window of a clerk's screen size, its current row halfway down.
struct GridOverLines {
    GridOverLines(const QString& path, int rows)
        : data(path, QStringLiteral("select * from QuoDilate where _rowid_ <= %1").arg(rows)) {
        data.query->Open();
        source.SetDataSet(data.query.get());
        grid.SetDataSource(&source);
        grid.SetReadOnly(true);
        grid.resize(1024, 600);
        grid.show();
        data.query->MoveTo(rows / 2);
        QApplication::processEvents();
    }
    QueryOnFile data;
    TDataSource source;
    TDBGrid grid;
};

void B6_GridPaint_1M_rows(benchmark::State& state) {
    const QString path = LargeDatabase();
    const int rowCounts[] = {1000, 100000, kCustomers * kLinesPerHeader};
    std::array<std::unique_ptr<GridOverLines>, 3> grids;
    for (int i = 0; i < 3; ++i) {
        grids[i] = std::make_unique<GridOverLines>(path, rowCounts[i]);
    }
    QImage screen(grids[0]->grid.size(), QImage::Format_ARGB32_Premultiplied);
    RunAtThreeSizes(
        state, [&](int size) { return SecondsOf([&] { grids[size]->grid.render(&screen); }); },
        {"ms_1k", "ms_100k", "ms_1M"}, 1e3, 1.5);
}

}  // namespace

BENCHMARK(B6_GridPaint_1M_rows)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace bench
