#include "importer/MdbReader.h"

#include <mdbtools.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstring>

#include "engine/JetFileDetect.h"
#include "importer/JetValues.h"

namespace jetimport {

namespace {

// The top bits of a memo or OLE value's length word say where its bytes are stored.
constexpr quint32 kLongValueLengthMask = 0x3fffffff;

struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
struct GFreer {
    void operator()(void* memory) const { g_free(memory); }
};
struct CFreer {
    void operator()(void* memory) const { free(memory); }
};
using HandlePtr = std::unique_ptr<MdbHandle, HandleCloser>;
using TablePtr = std::unique_ptr<MdbTableDef, TableFreer>;

QString Damaged(const QString& fileName, const QString& detail) {
    return QStringLiteral("%1 is damaged: %2").arg(fileName, detail);
}

// libmdb stops a table scan quietly when a page cannot be read; the row count in the table's
// definition is how a missing page shows.
void RequireAllRowsRead(const QString& fileName, const MdbTableDef& table, qint64 rowsRead) {
    if (rowsRead < static_cast<qint64>(table.num_rows)) {
        throw ImportError(Damaged(fileName, QStringLiteral("table %1 holds %2 rows, only %3 "
                                                           "could be read")
                                                .arg(QString::fromUtf8(table.name))
                                                .arg(table.num_rows)
                                                .arg(rowsRead)));
    }
}

TablePtr ReadTableDefinition(const QString& fileName, MdbCatalogEntry* entry) {
    TablePtr table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get())) {
        throw ImportError(Damaged(fileName, QStringLiteral("the definition of table %1 cannot "
                                                           "be read")
                                                .arg(QString::fromUtf8(entry->object_name))));
    }
    mdb_rewind_table(table.get());
    return table;
}

QString DecodeText(MdbHandle* mdb, const char* bytes, size_t size) {
    if (size == 0) {
        return QString(QLatin1String(""));
    }
    // Worst case three bytes of UTF-8 for one stored byte (a Jet 3 code page) or two.
    std::vector<char> utf8(3 * size + 16);
    const int length = mdb_unicode2ascii(mdb, bytes, size, utf8.data(), utf8.size());
    return QString::fromUtf8(utf8.data(), length);
}

class MdbTable : public SourceTable {
  public:
    MdbTable(MdbHandle* mdb, MdbCatalogEntry* entry, const QString& fileName)
        : mdb_(mdb), fileName_(fileName), table_(ReadTableDefinition(fileName, entry)) {
        fields_.resize(table_->num_cols);
        // A memo or OLE value is read a page at a time through the column's bound buffer.
        longValueBuffer_.resize(MDB_BIND_SIZE);
    }

    QStringList columnNames() const override {
        QStringList names;
        for (unsigned i = 0; i < table_->num_cols; ++i) {
            names << QString::fromUtf8(column(i)->name);
        }
        return names;
    }

    qint64 declaredRowCount() const override { return table_->num_rows; }

    bool nextRow(SourceRow& row) override {
        if (!mdb_fetch_row(table_.get())) {
            RequireAllRowsRead(fileName_, *table_, rowsRead_);
            return false;
        }
        ++rowsRead_;
        crackCurrentRow();
        row.assign(table_->num_cols, SourceValue{});
        for (unsigned i = 0; i < table_->num_cols; ++i) {
            const MdbField& field = fields_[i];
            row[field.colnum] = decode(column(field.colnum), field);
        }
        return true;
    }

  private:
    MdbColumn* column(unsigned index) const {
        return static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, index));
    }

    // The row just fetched is still in the page buffer. Splitting it again gives what the
    // bound strings hide: whether a value is stored at all (empty text is not no value), and
    // the stored bytes of numbers and dates rather than text formatted in the user's locale.
    // Fills one field per column of the table (the count returned is that of the row's
    // stored columns, which may differ).
    void crackCurrentRow() {
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb_, table_->cur_row - 1, &start, &size) != 0) {
            throw ImportError(damagedRow(QStringLiteral("its position cannot be found")));
        }
        if (mdb_crack_row(table_.get(), start & 0x1fff, size, fields_.data()) < 0) {
            throw ImportError(damagedRow(QStringLiteral("its columns cannot be split")));
        }
    }

    QString damagedRow(const QString& detail) const {
        return Damaged(fileName_, QStringLiteral("table %1, row %2: %3")
                                      .arg(QString::fromUtf8(table_->name))
                                      .arg(rowsRead_)
                                      .arg(detail));
    }

    QString damagedValue(const MdbColumn* col, const QString& detail) const {
        return damagedRow(QStringLiteral("column %1 %2").arg(QString::fromUtf8(col->name), detail));
    }

    SourceValue decode(MdbColumn* col, const MdbField& field) {
        // A yes/no value lives in the row's null mask: a set bit means yes.
        if (col->col_type == MDB_BOOL) {
            return qint64(field.is_null ? 0 : 1);
        }
        if (field.is_null) {
            return {};
        }
        requireInsidePage(col, field);
        unsigned char* page = mdb_->pg_buf;
        const int at = field.start;
        switch (col->col_type) {
            case MDB_BYTE:
                return qint64(mdb_get_byte(page, at));
            case MDB_INT:
                return qint64(static_cast<qint16>(mdb_get_int16(page, at)));
            case MDB_LONGINT:
            case MDB_COMPLEX:
                return qint64(static_cast<qint32>(mdb_get_int32(page, at)));
            case MDB_MONEY: {
                const quint32 low = static_cast<quint32>(mdb_get_int32(page, at));
                const qint64 high = static_cast<qint32>(mdb_get_int32(page, at + 4));
                return JetMoneyAsDouble(high * (qint64(1) << 32) + low);
            }
            case MDB_FLOAT:
                return JetSingleAsDouble(mdb_get_single(page, at));
            case MDB_DOUBLE:
                return mdb_get_double(page, at);
            case MDB_DATETIME:
                return decodeDate(col, mdb_get_double(page, at));
            case MDB_NUMERIC: {
                std::unique_ptr<char, GFreer> text(
                    mdb_numeric_to_string(mdb_, at, col->col_scale, col->col_prec));
                return QString::fromLatin1(text.get());
            }
            case MDB_TEXT:
                return DecodeText(mdb_, reinterpret_cast<const char*>(page) + at, field.siz);
            case MDB_MEMO: {
                const QByteArray bytes = readLongValue(col, field);
                return DecodeText(mdb_, bytes.constData(), bytes.size());
            }
            case MDB_OLE:
                return readLongValue(col, field);
            case MDB_BINARY:
                return QByteArray(reinterpret_cast<const char*>(page) + at, field.siz);
            case MDB_REPID: {
                std::unique_ptr<char, GFreer> text(mdb_uuid_to_string(page, at));
                return QString::fromLatin1(text.get());
            }
            default:
                throw ImportError(
                    QStringLiteral("%1: table %2, column %3 has a type (%4) this tool cannot read")
                        .arg(fileName_, QString::fromUtf8(table_->name),
                             QString::fromUtf8(col->name))
                        .arg(col->col_type));
        }
    }

    // A damaged row can point outside its page; the decoders below would read whatever lies
    // there.
    void requireInsidePage(const MdbColumn* col, const MdbField& field) const {
        const int storedSize = col->col_type == MDB_MEMO || col->col_type == MDB_OLE ||
                                       col->col_type == MDB_TEXT || col->col_type == MDB_BINARY
                                   ? 0
                                   : col->col_size;
        if (field.start < 0 || field.siz < storedSize ||
            field.start + field.siz > mdb_->fmt->pg_size) {
            throw ImportError(damagedValue(col, QStringLiteral("lies outside its page")));
        }
    }

    SourceValue decodeDate(const MdbColumn* col, double storedDays) const {
        const std::optional<QString> text = JetDateText(storedDays);
        if (!text) {
            throw ImportError(
                damagedValue(col, QStringLiteral("holds a date outside the years 100 to 9999 (%1)")
                                      .arg(storedDays, 0, 'g', 17)));
        }
        return *text;
    }

    // The whole of a memo or OLE value, however many pages it spans: libmdb's bound strings
    // would cut it at the bind size.
    QByteArray readLongValue(MdbColumn* col, const MdbField& field) {
        if (field.siz == 0) {
            return QByteArray("");
        }
        if (field.siz < MDB_MEMO_OVERHEAD) {
            throw ImportError(damagedValue(col, QStringLiteral("has a broken memo header")));
        }
        const unsigned char* header = mdb_->pg_buf + field.start;
        const quint32 declared =
            static_cast<quint32>(mdb_get_int32(const_cast<unsigned char*>(header), 0)) &
            kLongValueLengthMask;
        std::memcpy(longValueBuffer_.data(), header, MDB_MEMO_OVERHEAD);
        col->bind_ptr = longValueBuffer_.data();
        col->cur_value_start = field.start;
        col->cur_value_len = field.siz;
        size_t size = 0;
        std::unique_ptr<void, CFreer> bytes(mdb_ole_read_full(mdb_, col, &size));
        col->bind_ptr = nullptr;
        if (!bytes || size < declared) {
            throw ImportError(damagedValue(
                col,
                QStringLiteral("holds %1 bytes, only %2 could be read").arg(declared).arg(size)));
        }
        return QByteArray(static_cast<const char*>(bytes.get()), static_cast<qsizetype>(size));
    }

    MdbHandle* mdb_;
    QString fileName_;
    TablePtr table_;
    std::vector<MdbField> fields_;
    std::vector<char> longValueBuffer_;
    qint64 rowsRead_ = 0;
};

class MdbDatabase : public SourceDatabase {
  public:
    explicit MdbDatabase(const QString& path) : fileName_(QFileInfo(path).fileName()) {
        if (!IsJetDatabaseFile(path)) {
            throw ImportError(
                QStringLiteral("%1 is not a database file of the old format").arg(fileName_));
        }
        // libmdb converts text to the character set this variable names; the new file needs
        // UTF-8, whatever the clerk's environment says.
        qputenv("MDBICONV", "UTF-8");
        mdb_.reset(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
        if (!mdb_) {
            throw ImportError(Damaged(fileName_, QStringLiteral("its header cannot be read")));
        }
        requireWholePages(path);
        if (!mdb_read_catalog(mdb_.get(), MDB_ANY)) {
            throw ImportError(Damaged(fileName_, QStringLiteral("its table list cannot be read")));
        }
        collectTables();
    }

    QString description() const override {
        const MdbFile& file = *mdb_->f;
        const QString version = file.jet_version == MDB_VER_JET3   ? QStringLiteral("Jet 3")
                                : file.jet_version == MDB_VER_JET4 ? QStringLiteral("Jet 4")
                                                                   : QStringLiteral("Access 2007+");
        QString text = QStringLiteral("%1, code page %2").arg(version).arg(file.code_page);
        // libmdb reads Jet 3 text by the file's code page unless this variable names another.
        const QByteArray override = qgetenv("MDB_JET3_CHARSET");
        if (file.jet_version == MDB_VER_JET3 && !override.isEmpty()) {
            text += QStringLiteral(", text read as %1 (MDB_JET3_CHARSET)")
                        .arg(QString::fromLocal8Bit(override));
        }
        return text;
    }

    QStringList tableNames() const override { return tableOrder_; }

    std::unique_ptr<SourceTable> openTable(const QString& name) override {
        MdbCatalogEntry* entry = userTables_.value(name);
        if (!entry) {
            throw ImportError(QStringLiteral("%1 has no table %2").arg(fileName_, name));
        }
        return std::make_unique<MdbTable>(mdb_.get(), entry, fileName_);
    }

  private:
    // A file cut short on its way (a copy that stopped, a full disk) rarely ends on a page.
    void requireWholePages(const QString& path) const {
        const qint64 pageSize = mdb_->fmt->pg_size;
        const qint64 size = QFileInfo(path).size();
        if (size % pageSize != 0) {
            throw ImportError(
                Damaged(fileName_, QStringLiteral("it is cut short (%1 bytes, not a whole "
                                                  "number of %2-byte pages)")
                                       .arg(size)
                                       .arg(pageSize)));
        }
    }

    void collectTables() {
        MdbCatalogEntry* systemObjects = nullptr;
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type != MDB_TABLE) {
                continue;
            }
            const QString name = QString::fromUtf8(entry->object_name);
            if (name == QLatin1String("MSysObjects")) {
                systemObjects = entry;
            }
            if (!mdb_is_system_table(entry)) {
                userTables_.insert(name, entry);
                tableOrder_ << name;
            }
        }
        // The table list itself comes from MSysObjects: a page missing there hides tables.
        if (!systemObjects) {
            throw ImportError(Damaged(fileName_, QStringLiteral("its table list is missing")));
        }
        requireCompleteScan(systemObjects);
    }

    void requireCompleteScan(MdbCatalogEntry* entry) const {
        TablePtr table = ReadTableDefinition(fileName_, entry);
        qint64 rows = 0;
        while (mdb_fetch_row(table.get())) {
            ++rows;
        }
        RequireAllRowsRead(fileName_, *table, rows);
    }

    QString fileName_;
    HandlePtr mdb_;
    QStringList tableOrder_;  // the file's own order
    QHash<QString, MdbCatalogEntry*> userTables_;
};

}  // namespace

std::unique_ptr<SourceDatabase> OpenJetFile(const QString& path) {
    return std::make_unique<MdbDatabase>(path);
}

}  // namespace jetimport
