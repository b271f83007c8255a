/*
 * Runs SQL statements through the program's connection, reads each result fully into memory and
 * serves it both as a cursor with a current row and as a table model for grids. A Query collects
 * statement lines and named bindings; open() executes them, records the field names, a lower-case
 * name index and which columns are DECIMAL amounts, then copies every value, turning byte arrays
 * into text. Sorting reorders the stored values in place by a permutation of row numbers, and a
 * sort field chosen earlier is applied again on each open(). Free helpers look up one row by
 * column values or by id, and RowWriter builds INSERT and UPDATE statements whose values are bound
 * as :p0, :p1 and so on.
 */
#include "db/Query.h"

#include "db/DbError.h"
#include "standard/NaturalOrder.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>

namespace {
// The driver hands columns with a binary collation (the "Yes"/"No" flags, compared
// exactly) over as bytes; the schema holds no binary data, so they are read as text.
QVariant textual(const QVariant& v)
{
    // Any other type passes through unchanged; a byte array is decoded as UTF-8, so comparison and
    // display treat it like any other string.
    return v.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(v.toByteArray())) : v;
}

// Reduces a comparison result to -1, 0 or 1, e.g. 7 gives 1 and -3 gives -1.
int sign(int v) { return (v > 0) - (v < 0); }

// Two values of one column in the order a reader expects: empty ones first, amounts and
// other numbers and dates by value, texts with their numbers by value.
int compareValues(const QVariant& a, const QVariant& b, bool amount)
{
    // A NULL and an empty string both count as empty, so two of them compare equal and either
    // sorts before any non-empty value.
    const bool emptyA = a.isNull() || a.toString().isEmpty(), emptyB = b.isNull() || b.toString().isEmpty();
    if (emptyA || emptyB)
        return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
    // Amount columns arrive as text; when both sides parse as Money they compare by value, so
    // "9.50" sorts before "10.00", and if either fails to parse the general rules below decide.
    if (amount) {
        const std::optional<Money> ma = Money::parseDb(a.toString()), mb = Money::parseDb(b.toString());
        if (ma && mb)
            return *ma < *mb ? -1 : (*mb < *ma ? 1 : 0);
    }
    // Only when neither side is text are the variants compared by type (numbers, dates); an
    // unordered result, such as two unrelated types, also falls through to the text comparison.
    if (a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString) {
        const QPartialOrdering o = QVariant::compare(a, b);
        if (o == QPartialOrdering::Less)
            return -1;
        if (o == QPartialOrdering::Greater)
            return 1;
        if (o == QPartialOrdering::Equivalent)
            return 0;
    }
    // naturalCompare gives the reader's order the header describes ("JE 9" before "JE 10"); sign()
    // reduces its result to -1, 0 or 1.
    return sign(naturalCompare(a.toString(), b.toString()));
}
}

Query::Query(QObject* parent, const QString& name) : QAbstractTableModel(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
}

void Query::clear()
{
    m_lines.clear();
    // Bindings go too, so no value from the previous statement is bound to a parameter of the
    // next.
    m_bindings.clear();
}

void Query::add(const QString& line) { m_lines << line; }

void Query::setSql(const QStringList& lines)
{
    m_lines = lines;
    // Replacing the text drops the old bindings, so bind() has to be called after setSql(), not
    // before.
    m_bindings.clear();
}

void Query::bind(const QString& name, const QVariant& value)
{
    // A name already bound gets its value replaced in place, so binding it twice keeps one entry
    // with the last value; new names are appended in call order.
    for (auto& b : m_bindings)
        if (b.first == name) {
            b.second = value;
            return;
        }
    m_bindings.append({name, value});
}

void Query::open(const QStringList& lines)
{
    setSql(lines);
    open();
}

void Query::open()
{
    Connection* c = &Connection::program();
    // The statement runs after close() and before the reset begins, so a DbError from execute
    // leaves the query closed and empty, with no reset left open.
    close();
    QSqlQuery q = c->execute(sql(), m_bindings);
    beginResetModel();
    const QSqlRecord rec = q.record();
    m_fields.clear();
    m_fieldIndex.clear();
    m_isAmount.clear();
    for (int i = 0; i < rec.count(); ++i) {
        m_fields << rec.fieldName(i);
        // Names are indexed in lower case, so fieldIndex and the value lookups ignore case; when
        // two columns share a name, the later one wins in the index.
        m_fieldIndex.insert(rec.fieldName(i).toLower(), i);
        // The driver reports DECIMAL as a double and, at high precision, hands it over as text.
        m_isAmount << (rec.field(i).metaType().id() == QMetaType::Double);
    }
    const int cols = int(m_fields.size());
    m_values.clear();
    m_rowCount = 0;
    // size() is -1 when the driver cannot report the row count, so memory is reserved only when
    // the count is known.
    if (q.size() > 0)
        m_values.reserve(qsizetype(q.size()) * cols);
    // Values are stored row after row: row r, column c sits at r * cols + c, e.g. with 3 columns
    // row 2, column 1 is element 7.
    while (q.next()) {
        for (int i = 0; i < cols; ++i)
            m_values.append(textual(q.value(i)));
        ++m_rowCount;
    }
    // The order the user chose for the list stays when it is read again.
    if (const int sortColumn = m_sortField.isEmpty() ? -1 : fieldIndex(m_sortField); sortColumn >= 0)
        rearrange(orderedRows(sortColumn, m_sortOrder));
    // Each open starts on the first row, and currentRowChanged is emitted after the reset even
    // when the row number is the same as before.
    m_current = 0;
    m_open = true;
    endResetModel();
    emit currentRowChanged(m_current);
}

QVector<int> Query::orderedRows(int column, Qt::SortOrder order) const
{
    // Row numbers are sorted, not values: starting from 0..n-1, stable_sort keeps tied rows in
    // their present order, and descending order flips the test rather than reversing the list, so
    // ties stay in place either way.
    QVector<int> rows(m_rowCount);
    std::iota(rows.begin(), rows.end(), 0);
    const bool amount = m_isAmount.value(column);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = compareValues(value(a, column), value(b, column), amount);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    return rows;
}

void Query::rearrange(const QVector<int>& rows)
{
    const qsizetype cols = m_fields.size();
    QVector<QVariant> values;
    values.reserve(m_values.size());
    // rows[n] names the old row that becomes row n, and its values are moved across, e.g. rows
    // {2,0,1} puts old row 2 first; rows has to be a permutation of all rows, as orderedRows
    // gives.
    for (int r : rows)
        for (qsizetype c = 0; c < cols; ++c)
            values.append(std::move(m_values[r * cols + c]));
    m_values = std::move(values);
}

void Query::sort(int column, Qt::SortOrder order)
{
    // A column outside the result forgets the remembered field, so later opens keep the
    // statement's order; the rows now held are not put back.
    if (column < 0 || column >= m_fields.size()) {
        m_sortField.clear();
        return;
    }
    m_sortField = m_fields[column];
    m_sortOrder = order;
    const QVector<int> rows = orderedRows(column, order);
    // newRowOf inverts the permutation: with rows {2,0,1}, old row 2 goes to 0, old row 0 to 1 and
    // old row 1 to 2.
    QVector<int> newRowOf(m_rowCount);
    for (int n = 0; n < rows.size(); ++n)
        newRowOf[rows[n]] = n;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    rearrange(rows);
    // The grid's selection and current cell move with their records.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& i : before)
        after << index(newRowOf.value(i.row(), i.row()), i.column());
    changePersistentIndexList(before, after);
    // m_current equal to m_rowCount is the past-the-end position next() can leave, and it is kept
    // as it is.
    if (m_current >= 0 && m_current < m_rowCount)
        m_current = newRowOf[m_current];
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool rowExists(const QString& table, const Bindings& equalTo, std::optional<int> exceptId)
{
    return rowIdWhere(table, equalTo, exceptId).has_value();
}

std::optional<int> rowIdWhere(const QString& table, const Bindings& equalTo, std::optional<int> exceptId)
{
    QStringList conditions;
    Bindings bindings;
    for (int i = 0; i < equalTo.size(); ++i) {
        // Each pair becomes "(column = :pN)", its value bound as pN without the colon, as
        // firstValue expects; exceptId adds "(id <> :except)", and all conditions are joined with
        // and.
        conditions << QStringLiteral("(%1 = :p%2)").arg(quotedIdentifier(equalTo[i].first)).arg(i);
        bindings.append({QStringLiteral("p%1").arg(i), equalTo[i].second});
    }
    if (exceptId) {
        conditions << QStringLiteral("(id <> :except)");
        bindings.append({QStringLiteral("except"), *exceptId});
    }
    const std::optional<QVariant> id
        = Query::firstValue({QStringLiteral("SELECT id FROM %1 WHERE").arg(quotedIdentifier(table)),
                                conditions.join(QStringLiteral(" and "))},
            bindings, QStringLiteral("id"));
    // No matching row gives nullopt; otherwise the id is read as an int.
    return id ? std::optional<int>(id->toInt()) : std::nullopt;
}

std::optional<QList<std::optional<QString>>> rowTexts(
    const QString& table, int id, const QStringList& columns, bool locking)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quotedIdentifier(c);
    Query q;
    // Column and table names are quoted through quotedIdentifier and only the id is bound; with
    // locking, FOR UPDATE is appended so the row lock lasts until the surrounding transaction
    // ends.
    q.setSql({QStringLiteral("SELECT %1 FROM %2 WHERE id = :id%3")
                  .arg(quoted.join(QStringLiteral(", ")), quotedIdentifier(table),
                      locking ? QStringLiteral(" FOR UPDATE") : QString())});
    q.bind(QStringLiteral("id"), id);
    q.open();
    // A missing row gives nullopt rather than a list of empties, so callers can tell a missing row
    // from a row of NULLs.
    if (q.isEmpty())
        return std::nullopt;
    return q.texts(columns);
}

QList<std::optional<QString>> Query::texts(const QStringList& fields) const
{
    QList<std::optional<QString>> values;
    for (const QString& f : fields)
        values << (isNull(f) ? std::nullopt : std::optional<QString>(asString(f)));
    return values;
}

std::optional<QVariant> Query::firstValue(
    const QStringList& lines, const Bindings& bindings, const QString& field)
{
    Query q;
    q.setSql(lines);
    for (const auto& [name, value] : bindings)
        q.bind(name, value);
    q.open();
    // Reads the first row, since open() leaves the current row at 0.
    return q.isEmpty() ? std::nullopt : std::optional<QVariant>(q.value(field));
}

void Query::close()
{
    // A closed query returns at once, so a close() before the first open() emits no reset; the
    // text, bindings, field names and sort field are kept for the next open.
    if (!m_open)
        return;
    beginResetModel();
    m_values.clear();
    m_rowCount = 0;
    m_current = 0;
    m_open = false;
    endResetModel();
}

void Query::execute(const QString& sql, const Bindings& bindings)
{
    Connection* c = &Connection::program();
    c->execute(sql, bindings);
}

void Query::first() { setCurrentRow(0); }
void Query::last() { setCurrentRow(std::max(0, m_rowCount - 1)); }

void Query::next()
{
    // Moving past the last row marks the end of the data, as a dataset's Next does.
    if (m_current < m_rowCount) {
        // m_current may reach m_rowCount, the end position eof() reports; no signal is sent for
        // it, and a further next() does nothing.
        ++m_current;
        if (m_current < m_rowCount)
            emit currentRowChanged(m_current);
    }
}

void Query::setCurrentRow(int row)
{
    // An empty result keeps m_current as it is; otherwise the row is clamped, e.g. 12 in a 5-row
    // result becomes 4, and a move to the row already current sends no signal.
    if (m_rowCount == 0)
        return;
    row = std::clamp(row, 0, m_rowCount - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

bool Query::locate(const QString& field, const QVariant& value)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    // Compares as text: the wanted value and each stored value are turned into strings, so 5 and
    // "5" match; the first matching row becomes current, and with no match the current row is
    // unchanged.
    const QString wanted = value.toString();
    for (int r = 0; r < m_rowCount; ++r)
        if (m_values[r * m_fields.size() + col].toString() == wanted) {
            setCurrentRow(r);
            return true;
        }
    return false;
}

bool Query::locate(
    const QString& field1, const QVariant& value1, const QString& field2, const QVariant& value2)
{
    // Both fields have to exist; a row matches only when both texts are equal, and the first such
    // row becomes current.
    const int c1 = fieldIndex(field1), c2 = fieldIndex(field2);
    if (c1 < 0 || c2 < 0)
        return false;
    const QString w1 = value1.toString(), w2 = value2.toString();
    const int cols = int(m_fields.size());
    for (int r = 0; r < m_rowCount; ++r)
        if (m_values[r * cols + c1].toString() == w1 && m_values[r * cols + c2].toString() == w2) {
            setCurrentRow(r);
            return true;
        }
    return false;
}

int Query::fieldIndex(const QString& field) const { return m_fieldIndex.value(field.toLower(), -1); }

int Query::requireField(const QString& field) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw ProgramError(QStringLiteral("Field '%1' not found").arg(field));
    return col;
}

QVariant Query::value(int row, int column) const
{
    // Any row or column out of range, including every cell after close(), gives an invalid
    // QVariant rather than failing.
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_fields.size())
        return {};
    return m_values[row * m_fields.size() + column];
}

// Reads the current row; past the end m_current equals m_rowCount and the result is an invalid
// QVariant, but an unknown field still throws ProgramError.
QVariant Query::value(const QString& field) const { return value(m_current, requireField(field)); }

bool Query::isNull(const QString& field) const { return value(field).isNull(); }
// A NULL read as text is empty; Qt 6 would turn a NULL number into "0".
QString Query::asString(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}
// Through QVariant's conversions, an invalid or NULL value reads as 0 here and as an invalid QDate
// in asDate.
int Query::asInteger(const QString& field) const { return value(field).toInt(); }
QDate Query::asDate(const QString& field) const { return value(field).toDate(); }

Money Query::asMoney(const QString& field) const
{
    const QString text = value(field).toString();
    // Both NULL and empty text give a default Money; text that does not parse throws DbError
    // naming the field and the text.
    if (text.isEmpty())
        return Money();
    const auto m = Money::parseDb(text);
    if (!m)
        throw DbError(QStringLiteral("Field '%1' holds no amount: %2").arg(field, text));
    return *m;
}

// A flat table: any valid parent has no children.
int Query::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rowCount; }
int Query::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant Query::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles carry data, so alignment, fonts and the like fall back to
    // the view's defaults.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = value(index.row(), index.column());
    // NULL shows as an empty string, not as "0".
    if (v.isNull())
        return QString();
    // Dates show as day, month and four-digit year, separated by slashes.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Amounts as the rest of the program shows them: shortest form, regional separator.
    if (m_isAmount.value(index.column()) && v.typeId() == QMetaType::QString)
        if (const std::optional<Money> amount = Money::parseDb(v.toString()))
            return amount->toString();
    return v.toString();
}

QVariant Query::headerData(int section, Qt::Orientation o, int role) const
{
    // Anything but an in-range horizontal display header goes to the base class; a label set with
    // setDisplayLabel wins, matched without regard to case, otherwise the field name shows.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, o, role);
    return m_labels.value(m_fields[section].toLower(), m_fields[section]);
}

void Query::setDisplayLabel(const QString& field, const QString& title)
{
    m_labels.insert(field.toLower(), title);
}

RowWriter& RowWriter::set(const QString& column, const QVariant& value)
{
    // Setting a column again replaces its value in place, so the column keeps its first position
    // in the statement.
    for (auto& v : m_values)
        if (v.first == column) {
            v.second = value;
            return *this;
        }
    m_values.append({column, value});
    return *this;
}

QString quotedIdentifier(const QString& name)
{
    // The driver quotes as its server reads names; without a connection yet, the same
    // backticks MariaDB's driver would write.
    if (Connection* c = Connection::current())
        if (QSqlDriver* driver = c->database().driver())
            return driver->escapeIdentifier(name, QSqlDriver::FieldName);
    return QLatin1Char('`') + name + QLatin1Char('`');
}

static QString quoted(const QString& name) { return quotedIdentifier(name); }

QString RowWriter::insertSql() const
{
    QStringList cols, params;
    // Placeholder i belongs to the i-th column set, e.g. columns a then b give "INSERT INTO t (a,
    // b) VALUES (:p0, :p1)" with each name quoted by quotedIdentifier.
    for (int i = 0; i < m_values.size(); ++i) {
        cols << quoted(m_values[i].first);
        params << QStringLiteral(":p%1").arg(i);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(m_table), cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

QString RowWriter::updateSql(int id) const
{
    QStringList sets;
    for (int i = 0; i < m_values.size(); ++i)
        sets << QStringLiteral("%1 = :p%2").arg(quoted(m_values[i].first)).arg(i);
    // The id is written into the text as a number, while each value is bound as :pN in the order
    // set.
    return QStringLiteral("UPDATE %1 SET %2 WHERE id = %3")
        .arg(quoted(m_table), sets.join(QStringLiteral(", ")))
        .arg(id);
}

static Bindings positional(const QList<QPair<QString, QVariant>>& values)
{
    Bindings b;
    // Names carry the colon, :p0 onwards, matching the placeholders of insertSql, updateSql and
    // isStored; the column names are dropped.
    for (int i = 0; i < values.size(); ++i)
        b.append({QStringLiteral(":p%1").arg(i), values[i].second});
    return b;
}

int RowWriter::insert()
{
    Connection* c = &Connection::program();
    QSqlQuery q = c->execute(insertSql(), positional(m_values));
    // lastInsertId holds the id the server assigned to the new row; toInt gives 0 if the driver
    // reports none.
    return q.lastInsertId().toInt();
}

void RowWriter::insertAll(const QList<RowWriter>& rows)
{
    if (rows.isEmpty())
        return;
    const RowWriter& first = rows.first();
    QStringList cols;
    for (const auto& v : first.m_values)
        cols << quoted(v.first);
    QStringList tuples;
    Bindings bindings;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const RowWriter& row = rows[r];
        // Every row has to name the first row's table and the same columns in the same order,
        // checked column by column; otherwise ProgramError is thrown before any statement runs.
        if (row.m_table != first.m_table || row.m_values.size() != first.m_values.size())
            throw ProgramError(
                QStringLiteral("Rows of different shapes inserted together into %1.").arg(first.m_table));
        QStringList params;
        for (qsizetype i = 0; i < row.m_values.size(); ++i) {
            if (row.m_values[i].first != first.m_values[i].first)
                throw ProgramError(
                    QStringLiteral("Rows of different shapes inserted together into %1.").arg(first.m_table));
            // Placeholders are unique across rows: row 1, column 2 is :r1p2, so two rows of three
            // columns bind :r0p0 through :r1p2 in one VALUES list.
            const QString name = QStringLiteral(":r%1p%2").arg(r).arg(i);
            params << name;
            bindings.append({name, row.m_values[i].second});
        }
        tuples << QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    Query::execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(quoted(first.m_table), cols.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
        bindings);
}

bool RowWriter::isStored(int id) const
{
    QStringList conditions{QStringLiteral("id = %1").arg(id)};
    for (int i = 0; i < m_values.size(); ++i)
        conditions << QStringLiteral("%1 <=> :p%2").arg(quoted(m_values[i].first)).arg(i);
    Query found;
    found.setSql({QStringLiteral("SELECT id FROM %1 WHERE %2")
                      .arg(quoted(m_table), conditions.join(QStringLiteral(" AND ")))});
    for (const auto& [name, value] : positional(m_values))
        found.bind(name, value);
    found.open();
    return !found.isEmpty();
}

void RowWriter::update(int id)
{
    // An UPDATE needs at least one column to set, so an empty writer runs nothing.
    if (m_values.isEmpty())
        return;
    Query::execute(updateSql(id), positional(m_values));
}
