// Random sequences of data-set operations run on the data layer and on the reference model;
// after each step the states, current rows, rows shown and the stored rows must agree. The
// same runs go to the file and, as "server:<case>", to the test server, each run on a fresh
// database. The runs are seeded: a divergence names its seed and the shortest failing sequence
// found, and QUOTE_MODEL_SEED=<seed> replays just that run.
#include <gtest/gtest.h>

#include "model/ModelRun.h"
#include "model/ReferenceModel.h"

namespace {

// The same on both engines. Measured on 2 shared cores (Debug): 10,000 steps take 11 s on the
// file and 16 s on the server; the long variant takes some half an hour on the server.
constexpr int kSteps = QUOTE_LONG_TESTS ? 1000000 : 10000;
constexpr int kStepsPerRun = 1000;  // each run starts from a fresh database
constexpr std::uint32_t kFirstSeed = 1;

QString Listing(const std::vector<model::Op>& ops) {
    QString text;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        text += QStringLiteral("  %1. %2\n").arg(i + 1).arg(model::Describe(ops[i]));
    }
    return text;
}

}  // namespace

TEST(ModelTest, DataSetsAgreeWithTheReferenceModel) {
    std::vector<std::uint32_t> seeds;
    if (qEnvironmentVariableIsSet("QUOTE_MODEL_SEED")) {
        seeds.push_back(qEnvironmentVariable("QUOTE_MODEL_SEED").toUInt());
    } else {
        for (int run = 0; run < kSteps / kStepsPerRun; ++run) {
            seeds.push_back(kFirstSeed + run);
        }
    }
    for (std::uint32_t seed : seeds) {
        std::vector<model::Op> ops = model::GenerateOps(seed, kStepsPerRun);
        const std::optional<model::Divergence> found = model::RunSideBySide(ops);
        if (!found) {
            continue;
        }
        ops.resize(found->step + 1);
        const std::vector<model::Op> shortest = model::Shrink(ops, std::chrono::seconds(60));
        const std::optional<model::Divergence> shown = model::RunSideBySide(shortest);
        FAIL() << "seed " << seed << " diverges at step " << found->step + 1
               << " (what the data layer shows, not what the model says):\n    "
               << found->difference.toStdString() << "\nshortest failing sequence found ("
               << shortest.size() << " steps):\n"
               << Listing(shortest).toStdString() << "which gives:\n    "
               << (shown ? shown->difference : QString("(no longer diverges)")).toStdString()
               << "\nreplay with QUOTE_MODEL_SEED=" << seed;
    }
}
