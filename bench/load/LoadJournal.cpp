/*
 * Writes a workstation's journal as lines of space-separated words and parses such files back into
 * a Journal. Each kind of write puts a letter in front and goes through line(), which reaches the
 * file at once, while durations wait in memory until finish(). ReadJournal recognises a line by
 * its letter and word count, so the two sides must change together.
 */
#include "load/LoadJournal.h"

#include <stdexcept>

namespace load {

// Pads to at least two digits: 7 gives SHR07, 100 gives SHR100.
QString SharedNumber(int row) {
    return QStringLiteral("SHR%1").arg(row, 2, 10, QChar('0'));
}

JournalWriter::JournalWriter(const QString& path) : file_(path) {
    // Unbuffered: a line is in the file the moment its write was acknowledged, whatever
    // becomes of the process afterwards.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        throw std::runtime_error("cannot write the journal " + path.toStdString());
    }
}

// A newline inside a word would split the record, so it becomes a space. Spaces are not escaped,
// so customer numbers and tokens must contain none; only the message of an X line may. The length
// is compared in UTF-8 bytes, and a short write throws.
void JournalWriter::line(const QStringList& words) {
    const QByteArray bytes = (words.join(' ').replace('\n', ' ') + '\n').toUtf8();
    if (file_.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write the journal " + file_.fileName().toStdString());
    }
}

void JournalWriter::added(const QString& custNo, const QString& token) {
    line({"A", custNo, token});
}

void JournalWriter::changed(const QString& custNo, int version, const QString& token,
                            const QString& read) {
    line({"E", custNo, QString::number(version), token, read});
}

void JournalWriter::refused(const QString& custNo, int version, const QString& token, bool intact) {
    line({"R", custNo, QString::number(version), token, intact ? "intact" : "broken"});
}

void JournalWriter::deleted(const QString& custNo) {
    line({"D", custNo});
}

void JournalWriter::error(const QString& message) {
    line({"X", message});
}

// Call it last: it closes the file, and a later line() would throw. A process that ends before
// this leaves its writes on record but no times.
void JournalWriter::finish() {
    QByteArray bytes;
    for (const auto& [kind, microseconds] : times_) {
        // The enum value is the index, so kTimedNames must keep the order of Timed.
        bytes += QByteArray("T ") + kTimedNames[static_cast<std::size_t>(kind)] + ' ' +
                 QByteArray::number(static_cast<qint64>(microseconds)) + '\n';
    }
    file_.write(bytes);
    file_.close();
}

void ReadJournal(const QString& path, const QString& tag, Journal& into) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing journal becomes an error entry, which is enough to make the verdict fail.
        into.errors << tag + ": no journal";
        return;
    }
    for (const QByteArray& raw : file.readAll().split('\n')) {
        // The newline that ends the last line leaves an empty piece after the split.
        if (raw.isEmpty()) {
            continue;
        }
        const QString text = QString::fromUtf8(raw);
        const QStringList words = text.split(' ');
        const QString& kind = words[0];
        if (kind == "A" && words.size() == 3) {
            into.added.push_back({words[1], words[2]});
        } else if (kind == "E" && words.size() == 5) {
            // `intact` has meaning only for refusals and is simply set to true here.
            into.changes.push_back({words[1], words[2].toInt(), words[3], words[4], true});
        } else if (kind == "R" && words.size() == 5) {
            // An R line does not carry the token that was read, so `read` stays empty.
            into.refusals.push_back(
                {words[1], words[2].toInt(), words[3], {}, words[4] == "intact"});
        } else if (kind == "D" && words.size() == 2) {
            into.deleted << words[1];
        } else if (kind == "X") {
            // Takes the text after "X " whole rather than from `words`, so the message keeps its
            // spaces; hence no word count is asked for.
            into.errors << tag + ": " + text.mid(2);
        } else if (kind == "T" && words.size() == 3) {
            // Turns the name back into its index, the same one finish() used to write it.
            for (std::size_t k = 0; k < kTimedNames.size(); ++k) {
                if (words[1] == QLatin1String(kTimedNames[k])) {
                    into.times[k].push_back(words[2].toLongLong());
                }
            }
        } else {
            into.errors << tag + ": unreadable journal line: " + text;
        }
    }
}

}  // namespace load
