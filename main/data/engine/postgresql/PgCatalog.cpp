/*
 * Holds the server's tables in a map by oid, filled one column at a time through add(), and
 * answers lookups from it. Oids are looked up directly; names are compared without regard to case
 * and come back in the stored spelling.
 */
#include "data/engine/postgresql/PgCatalog.h"

void PgCatalog::add(unsigned tableOid, const QString& table, bool storesRows, int column,
                    const QString& name) {
    // The first column of an oid creates the entry and later ones join it; a column number added
    // again replaces its old name.
    PgTable& entry = tables_[tableOid];
    entry.name = table;
    entry.storesRows = storesRows;
    entry.columns[column] = name;
}

// The pointer leads into the map, so it must not be used after clear().
const PgTable* PgCatalog::table(unsigned oid) const {
    const auto found = tables_.find(oid);
    return found == tables_.end() ? nullptr : &found->second;
}

const PgTable* PgCatalog::tableNamed(const QString& word) const {
    // The walk goes by ascending oid: of two names that differ only in case, the lower oid wins.
    for (const auto& [oid, table] : tables_) {
        if (table.name.compare(word, Qt::CaseInsensitive) == 0) {
            return &table;
        }
    }
    return nullptr;
}

std::optional<QString> PgCatalog::tableSpelling(const QString& word) const {
    const PgTable* found = tableNamed(word);
    return found ? std::optional<QString>(found->name) : std::nullopt;
}

std::optional<QString> PgCatalog::columnSpelling(const QString& table, const QString& word) const {
    const PgTable* found = tableNamed(table);
    if (!found) {
        return std::nullopt;
    }
    for (const auto& [number, name] : found->columns) {
        if (name.compare(word, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return std::nullopt;
}

QStringList PgCatalog::columnsOf(const QString& table) const {
    QStringList names;
    if (const PgTable* found = tableNamed(table)) {
        for (const auto& [number, name] : found->columns) {
            names << name;
        }
    }
    return names;
}

bool PgCatalog::storesRowsOf(const QString& table) const {
    // Tests every entry, since tableNamed() would stop at the first match even if only a later one
    // stores rows.
    for (const auto& [oid, entry] : tables_) {
        if (entry.storesRows && entry.name.compare(table, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool PgCatalog::storesAnyRows() const {
    for (const auto& [oid, entry] : tables_) {
        if (entry.storesRows) {
            return true;
        }
    }
    return false;
}
