/*
 * Builds the catalog one column at a time and answers lookups from it. Tables are kept by oid, and
 * a name lookup goes from the case-folded name to an oid and then to the table. Which names store
 * rows, keep write keys or have a visible schema is held apart, by folded name alone, so those
 * answers don't depend on which oid a name leads to.
 */
#include "engine/postgresql/PgCatalog.h"

void PgCatalog::add(unsigned tableOid, const QString& schema, const QString& table, int column,
                    const QString& name) {
    const bool storesRows = schema == QLatin1String(kRowsSchema);
    PgTable& entry = tables_[tableOid];
    entry.name = table;
    entry.storesRows = storesRows;
    // Each call brings one column, so a table's later calls find its entry and extend it.
    entry.columns[column] = name;
    // Of two tables named alike (a view and its stored table), the first by oid answers.
    const QString folded = table.toCaseFolded();
    if (storesRows) {
        storingRows_.insert(folded);
    } else {
        visibleSchema_[folded] = schema;
    }
    // With oids 500 and then 420 under one name, 420 replaces 500; a further column of 420 changes
    // nothing.
    const auto [named, added] = byFoldedName_.try_emplace(folded, tableOid);
    if (!added && tableOid < named->second) {
        named->second = tableOid;
    }
}

void PgCatalog::addWriteKeys(const QString& table) {
    keepingWriteKeys_.insert(table.toCaseFolded());
}

// All five go together: a name left behind would lead to an oid that is gone.
void PgCatalog::clear() {
    tables_.clear();
    byFoldedName_.clear();
    storingRows_.clear();
    keepingWriteKeys_.clear();
    visibleSchema_.clear();
}

// The pointer leads into the map: it survives later add calls but not clear.
const PgTable* PgCatalog::table(unsigned oid) const {
    const auto found = tables_.find(oid);
    return found == tables_.end() ? nullptr : &found->second;
}

const PgTable* PgCatalog::tableNamed(const QString& word) const {
    const auto named = byFoldedName_.find(word.toCaseFolded());
    return named == byFoldedName_.end() ? nullptr : table(named->second);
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
    // The map runs by column number, so of names differing only in case the lowest-numbered wins.
    for (const auto& [number, name] : found->columns) {
        if (name.compare(word, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return std::nullopt;
}

// An unknown table gives an empty list, the same as one without columns.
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
    return storingRows_.count(table.toCaseFolded()) > 0;
}

std::optional<QString> PgCatalog::schemaOf(const QString& word) const {
    const auto found = visibleSchema_.find(word.toCaseFolded());
    return found == visibleSchema_.end() ? std::nullopt : std::optional<QString>(found->second);
}

bool PgCatalog::keepsWriteKeys(const QString& table) const {
    return keepingWriteKeys_.count(table.toCaseFolded()) > 0;
}

bool PgCatalog::storesAnyRows() const {
    return !storingRows_.empty();
}
