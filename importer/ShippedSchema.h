#pragma once
// The text of db/schema.sql, embedded at build time: every new file starts from exactly it.

#include <QString>

namespace jetimport {

QString ShippedSchema();

}  // namespace jetimport
