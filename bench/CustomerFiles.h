#pragma once
// Files of customers only (no quotations) for the windows, which open "data.mdb" in the current
// folder: each size is a data.mdb in a folder of its own in the cache, generated once. Customer
// numbers run S001, S002, ...; the first n customers of every size are the same rows.

#include <QString>

namespace bench {

constexpr int kMillionCustomers = 1000000;

// The folder whose data.mdb holds `customers` customers, generated first when the cache lacks it.
QString CustomerFolder(int customers);

}  // namespace bench
