#include "engine/postgresql/PgCommandText.h"

#include <QMap>
#include <QStringList>
#include <optional>

namespace {

enum class TokenKind { Word, Parameter, Other };

struct Token {
    TokenKind kind;
    QString text;
};

bool IsWordStart(QChar c) {
    return c.isLetter() || c == '_';
}

bool IsWordPart(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// Length of a quoted run starting at `from` ('...' or "..."; a doubled quote stays inside).
qsizetype QuotedLength(const QString& sql, qsizetype from) {
    const QChar quote = sql[from];
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1 - from;
        }
        ++i;
    }
    return sql.size() - from;
}

qsizetype CommentLength(const QString& sql, qsizetype from) {
    if (sql.mid(from, 2) == "--") {
        const qsizetype end = sql.indexOf('\n', from);
        return (end < 0 ? sql.size() : end) - from;
    }
    const qsizetype end = sql.indexOf("*/", from + 2);
    return (end < 0 ? sql.size() : end + 2) - from;
}

qsizetype WordLength(const QString& sql, qsizetype from) {
    qsizetype i = from + 1;
    while (i < sql.size() && IsWordPart(sql[i])) {
        ++i;
    }
    return i - from;
}

std::vector<Token> Tokenize(const QString& sql) {
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        qsizetype length = 1;
        TokenKind kind = TokenKind::Other;
        if (c == '\'' || c == '"') {
            length = QuotedLength(sql, i);
        } else if ((c == '-' && next == '-') || (c == '/' && next == '*')) {
            length = CommentLength(sql, i);
        } else if (c == ':' && next == ':') {
            length = 2;  // a cast, not a parameter
        } else if (c == ':' && IsWordStart(next)) {
            length = 1 + WordLength(sql, i + 1);
            kind = TokenKind::Parameter;
        } else if (IsWordStart(c)) {
            length = WordLength(sql, i);
            kind = TokenKind::Word;
        } else if (c.isDigit()) {
            length = WordLength(sql, i);  // 12, 1e5: never a name
        }
        tokens.push_back({kind, sql.mid(i, length)});
        i += length;
    }
    return tokens;
}

bool IsBlank(const Token& token) {
    return token.kind == TokenKind::Other &&
           (token.text.trimmed().isEmpty() || token.text.startsWith("--") ||
            token.text.startsWith("/*"));
}

// The next token that is not blank or a comment, or the end.
std::size_t NextSignificant(const std::vector<Token>& tokens, std::size_t from) {
    while (from < tokens.size() && IsBlank(tokens[from])) {
        ++from;
    }
    return from;
}

bool IsClauseWord(const QString& word) {
    static const QStringList kWords = {
        "where",  "join",   "inner",  "left",   "right",  "full",      "cross",  "on",
        "order",  "group",  "having", "limit",  "union",  "natural",   "using",  "set",
        "values", "select", "from",   "offset", "except", "intersect", "window", "returning"};
    return kWords.contains(word.toLower());
}

// The tables a command names, as the catalog spells them, and the aliases it gives them.
struct Scope {
    QStringList tables;
    QMap<QString, QString> aliases;  // lower-case alias -> table

    std::optional<QString> tableOf(const QString& qualifier, const PgCatalog& catalog) const {
        if (const auto table = catalog.tableSpelling(qualifier); table) {
            return table;
        }
        const auto alias = aliases.find(qualifier.toLower());
        return alias == aliases.end() ? std::nullopt : std::optional<QString>(*alias);
    }
};

Scope ScopeOf(const std::vector<Token>& tokens, const PgCatalog& catalog) {
    Scope scope;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) {
            continue;
        }
        const auto table = catalog.tableSpelling(tokens[i].text);
        const bool qualifies = i + 1 < tokens.size() && tokens[i + 1].text == ".";
        if (!table || qualifies) {
            continue;  // "customer.cust_no" names a column of a table named elsewhere
        }
        scope.tables << *table;
        std::size_t next = NextSignificant(tokens, i + 1);
        if (next < tokens.size() && tokens[next].text.compare("as", Qt::CaseInsensitive) == 0) {
            next = NextSignificant(tokens, next + 1);
        }
        if (next < tokens.size() && tokens[next].kind == TokenKind::Word &&
            !IsClauseWord(tokens[next].text) && !catalog.tableSpelling(tokens[next].text)) {
            scope.aliases[tokens[next].text.toLower()] = *table;
        }
    }
    return scope;
}

// A name the server folds to lower case stays bare; a mixed-case one is quoted.
QString ServerSpelling(const QString& name) {
    return name == name.toLower() ? name : QuotedName(name);
}

// The qualifier of the word at `index` ("q" of "q.Cust_no"), if any.
QString QualifierOf(const std::vector<Token>& tokens, std::size_t index) {
    if (index >= 2 && tokens[index - 1].text == "." && tokens[index - 2].kind == TokenKind::Word) {
        return tokens[index - 2].text;
    }
    return {};
}

QString WordForServer(const std::vector<Token>& tokens, std::size_t index, const Scope& scope,
                      const PgCatalog& catalog) {
    const QString& word = tokens[index].text;
    if (word.compare("like", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("ILIKE");
    }
    const QString qualifier = QualifierOf(tokens, index);
    if (!qualifier.isEmpty()) {
        const auto table = scope.tableOf(qualifier, catalog);
        const auto column = table ? catalog.columnSpelling(*table, word) : std::nullopt;
        return column ? ServerSpelling(*column) : word;
    }
    if (const auto table = catalog.tableSpelling(word); table) {
        // Named with its schema, so no object of a schema earlier in a path could stand in for
        // it; as the qualifier of a column ("customer.cust_no") it stays as written.
        const bool qualifiesColumn = index + 1 < tokens.size() && tokens[index + 1].text == ".";
        const std::optional<QString> schema = catalog.schemaOf(word);
        return qualifiesColumn || !schema ? ServerSpelling(*table)
                                          : ServerSpelling(*schema) + '.' + ServerSpelling(*table);
    }
    for (const QString& table : scope.tables) {
        if (const auto column = catalog.columnSpelling(table, word); column) {
            return ServerSpelling(*column);
        }
    }
    return word;
}

Value ParameterValue(const QString& name, const Parameters& parameters) {
    for (const auto& [given, value] : parameters) {
        if (given == name) {
            return value;
        }
    }
    return Value();  // as the file's engine leaves an unbound parameter: no value
}

}  // namespace

QString QuotedName(const QString& name) {
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
}

namespace {

bool IsWord(const Token& token, const char* word) {
    return token.kind == TokenKind::Word && token.text.compare(word, Qt::CaseInsensitive) == 0;
}

// Each token as the server reads it (one text per token), and the parameters' values.
struct TranslatedTokens {
    std::vector<Token> tokens;
    QStringList parts;
    std::vector<Value> values;
    Scope scope;
};

TranslatedTokens TranslateTokens(const QString& sql, const Parameters& parameters,
                                 const PgCatalog& catalog) {
    TranslatedTokens out{.tokens = Tokenize(sql), .parts = {}, .values = {}, .scope = {}};
    out.scope = ScopeOf(out.tokens, catalog);
    QStringList parameterNames;
    bool likeOperand = false;  // the next significant token is what a LIKE matches against
    for (std::size_t i = 0; i < out.tokens.size(); ++i) {
        const Token& token = out.tokens[i];
        const bool operand = likeOperand && !IsBlank(token);
        likeOperand = IsBlank(token) ? likeOperand : IsWord(token, "like");
        switch (token.kind) {
            case TokenKind::Word:
                out.parts << WordForServer(out.tokens, i, out.scope, catalog);
                break;
            case TokenKind::Parameter: {
                qsizetype index = parameterNames.indexOf(token.text);
                if (index < 0) {
                    index = parameterNames.size();
                    parameterNames << token.text;
                    out.values.push_back(ParameterValue(token.text, parameters));
                }
                out.parts << '$' + QString::number(index + 1);
                break;
            }
            case TokenKind::Other:
                out.parts << token.text;
        }
        if (operand && (token.kind == TokenKind::Parameter || token.text.startsWith('\''))) {
            out.parts.last() += QStringLiteral(" ESCAPE ''");  // a backslash is a character
        }
    }
    return out;
}

// Parenthesis depth before each token, so clauses of subqueries are told from the command's.
std::vector<int> Depths(const std::vector<Token>& tokens) {
    std::vector<int> depths;
    int depth = 0;
    for (const Token& token : tokens) {
        if (token.text == ")") {
            --depth;
        }
        depths.push_back(depth);
        if (token.text == "(") {
            ++depth;
        }
    }
    return depths;
}

// The first token at depth 0 from `from` on that is one of `words`, or the end.
std::size_t FindTopLevel(const TranslatedTokens& t, const std::vector<int>& depths,
                         std::size_t from, std::initializer_list<const char*> words) {
    for (std::size_t i = from; i < t.tokens.size(); ++i) {
        for (const char* word : words) {
            if (depths[i] == 0 && IsWord(t.tokens[i], word)) {
                return i;
            }
        }
    }
    return t.tokens.size();
}

// The last token before `end` that is neither blank nor a ";".
std::size_t LastSignificantBefore(const std::vector<Token>& tokens, std::size_t end) {
    std::size_t last = end;
    for (std::size_t i = 0; i < end; ++i) {
        if (!IsBlank(tokens[i]) && tokens[i].text != ";") {
            last = i;
        }
    }
    return last;
}

// "*" and "c.*" of the select list name the file's columns, never row_no.
void ExpandStars(TranslatedTokens& t, const std::vector<int>& depths, std::size_t selectAt,
                 std::size_t fromAt, const QStringList& columns) {
    for (std::size_t i = selectAt + 1; i < fromAt; ++i) {
        if (depths[i] != 0 || t.tokens[i].text != "*") {
            continue;
        }
        const QString qualifier = QualifierOf(t.tokens, i);
        QStringList names;
        for (const QString& column : columns) {
            names << (qualifier.isEmpty() ? QString() : qualifier + '.') + ServerSpelling(column);
        }
        if (!qualifier.isEmpty()) {
            t.parts[i - 2].clear();
            t.parts[i - 1].clear();
        }
        t.parts[i] = names.join(", ");
    }
}

bool IsPosition(const Token& token) {
    bool number = false;
    token.text.toUInt(&number);
    return token.kind == TokenKind::Other && number;
}

// "order by 2" names the second column the command selects, which row_no now precedes.
void ShiftPositions(TranslatedTokens& t, const std::vector<int>& depths, std::size_t orderAt,
                    std::size_t tailAt) {
    std::size_t previous = orderAt;
    for (std::size_t i = orderAt + 1; i < tailAt; ++i) {
        if (IsBlank(t.tokens[i])) {
            continue;
        }
        const bool startsKey = IsWord(t.tokens[previous], "by") || t.tokens[previous].text == ",";
        if (depths[i] == 0 && startsKey && IsPosition(t.tokens[i])) {
            t.parts[i] = QString::number(t.tokens[i].text.toUInt() + 1);
        }
        previous = i;
    }
}

// The file sorts a missing value before every other; the server, after. Each key of the order
// that does not say where missing values go gets the file's place for them: first going up,
// last going down.
void MissingValuesAsTheFileSortsThem(TranslatedTokens& t, const std::vector<int>& depths,
                                     std::size_t orderAt, std::size_t tailAt) {
    std::size_t keyEnd = orderAt;  // the key's last significant token
    bool saysWhere = false;
    const auto closeKey = [&] {
        if (keyEnd == orderAt || saysWhere) {
            return;
        }
        const bool down = IsWord(t.tokens[keyEnd], "desc");
        t.parts[keyEnd] += down ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
    };
    for (std::size_t i = orderAt + 1; i < tailAt; ++i) {
        if (IsBlank(t.tokens[i]) || t.tokens[i].text == ";" || IsWord(t.tokens[i], "by")) {
            continue;
        }
        if (depths[i] == 0 && t.tokens[i].text == ",") {
            closeKey();
            keyEnd = orderAt;
            saysWhere = false;
            continue;
        }
        saysWhere = saysWhere || IsWord(t.tokens[i], "nulls");
        keyEnd = i;
    }
    closeKey();
}

// Rows come in the order they were added, after any order the command asks for.
void OrderByRowNumber(TranslatedTokens& t, const std::vector<int>& depths) {
    const std::size_t orderAt = FindTopLevel(t, depths, 0, {"order"});
    const std::size_t tailAt = FindTopLevel(t, depths, orderAt == t.tokens.size() ? 0 : orderAt,
                                            {"limit", "offset", "fetch", "for"});
    if (orderAt != t.tokens.size()) {
        ShiftPositions(t, depths, orderAt, tailAt);
        MissingValuesAsTheFileSortsThem(t, depths, orderAt, tailAt);
    }
    const std::size_t last = LastSignificantBefore(t.tokens, tailAt);
    if (last == tailAt) {
        return;
    }
    t.parts[last] += orderAt == t.tokens.size() ? QStringLiteral(" ORDER BY row_no")
                                                : QStringLiteral(", row_no");
}

}  // namespace

PgCommand TranslateCommand(const QString& sql, const Parameters& parameters,
                           const PgCatalog& catalog) {
    TranslatedTokens t = TranslateTokens(sql, parameters, catalog);
    return {.text = t.parts.join(QString()), .values = std::move(t.values)};
}

std::optional<PgCommand> TranslateRowSelect(const QString& sql, const Parameters& parameters,
                                            const PgCatalog& catalog) {
    TranslatedTokens t = TranslateTokens(sql, parameters, catalog);
    const std::size_t selectAt = NextSignificant(t.tokens, 0);
    if (selectAt == t.tokens.size() || !IsWord(t.tokens[selectAt], "select") ||
        t.scope.tables.size() != 1 || !catalog.storesRowsOf(t.scope.tables.front())) {
        return std::nullopt;
    }
    const std::vector<int> depths = Depths(t.tokens);
    if (FindTopLevel(t, depths, 0, {"union", "intersect", "except"}) != t.tokens.size()) {
        return std::nullopt;
    }
    const QString& table = t.scope.tables.front();
    const std::size_t fromAt = FindTopLevel(t, depths, selectAt, {"from"});
    ExpandStars(t, depths, selectAt, fromAt, catalog.columnsOf(table));
    for (std::size_t i = fromAt; i < t.tokens.size(); ++i) {
        const bool qualifies = i + 1 < t.tokens.size() && t.tokens[i + 1].text == ".";
        if (t.tokens[i].kind == TokenKind::Word && !qualifies &&
            catalog.tableSpelling(t.tokens[i].text)) {
            t.parts[i] = RowsTableName(table);
        }
    }
    t.parts[selectAt] += QStringLiteral(" row_no,");
    OrderByRowNumber(t, depths);
    return PgCommand{.text = t.parts.join(QString()), .values = std::move(t.values)};
}

QString RowsTableName(const QString& table) {
    return QLatin1String(kRowsSchema) + '.' + QuotedName(table);
}
