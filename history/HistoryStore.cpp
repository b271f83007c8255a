/*
 * Builds and runs the statements that read `change history`. These are the filtered list the
 * window shows, the distinct login names for its user box, and one change's values before and
 * after. listOf only assembles a ListStatement of SQL lines and bindings for its caller to run,
 * while loginNames and values open a Query themselves. The list and the names share one company
 * condition, so both also take in rows that carry no company id.
 */
#include "history/HistoryStore.h"

namespace {
// A row whose `company id` is NULL matches whatever company is bound, so every company's history
// also shows those rows.
const QString companyCondition = QStringLiteral("((`company id` = :company) or (`company id` IS NULL))");
}

QStringList HistoryStore::tableNames()
{
    return {QStringLiteral("access"), QStringLiteral("accounts"), QStringLiteral("companies"),
        QStringLiteral("cost centres"), QStringLiteral("entry reversals"),
        QStringLiteral("financial periods"), QStringLiteral("financial years"),
        QStringLiteral("registration claims"), QStringLiteral("transaction details"),
        QStringLiteral("transactions"), QStringLiteral("wp_usermeta"), QStringLiteral("wp_users")};
}

ListStatement HistoryStore::listOf(const HistoryFilter& filter)
{
    ListStatement s;
    // The formatted text reuses the name `changed at`, but the WHERE clause below still compares
    // the stored column, because MySQL does not let WHERE see select aliases.
    s.lines = {QStringLiteral("SELECT id, DATE_FORMAT(`changed at`, \"%d/%m/%Y %T\") AS `changed at`,"),
        QStringLiteral("`login name`, `database account`, workstation, `table name`, `row id`, action"),
        QStringLiteral("FROM `change history`"), QStringLiteral("WHERE ") + companyCondition,
        QStringLiteral(" and (`changed at` >= :from) and (`changed at` < :to)")};
    // `to` is bound as the day after the last day and compared with <, so the whole last day is
    // included. A filter to 5 March takes every change before 6 March 00:00.
    s.bindings = {{QStringLiteral("company"), filter.companyId}, {QStringLiteral("from"), filter.from},
        {QStringLiteral("to"), filter.to.addDays(1)}};
    if (!filter.table.isEmpty()) {
        s.lines << QStringLiteral(" and (`table name` = :table)");
        s.bindings.append({QStringLiteral("table"), filter.table});
    }
    // An empty login is still a filter: it matches the changes whose login name is empty. Only an
    // absent login leaves every user in.
    if (filter.login) {
        s.lines << QStringLiteral(" and (`login name` = :login)");
        s.bindings.append({QStringLiteral("login"), *filter.login});
    }
    s.lines << QStringLiteral("ORDER BY id DESC");
    return s;
}

QStringList HistoryStore::loginNames(int companyId)
{
    Query q;
    q.setSql({QStringLiteral("SELECT DISTINCT `login name` FROM `change history`"),
        QStringLiteral("WHERE ") + companyCondition, QStringLiteral("ORDER BY `login name`")});
    q.bind(QStringLiteral("company"), companyId);
    q.open();
    QStringList names;
    // first() then eof() also covers an empty history, which gives an empty list.
    for (q.first(); !q.eof(); q.next())
        names << q.asString(QStringLiteral("login name"));
    return names;
}

std::optional<HistoryRecordValues> HistoryStore::values(qint64 id)
{
    Query q;
    q.setSql({QStringLiteral("SELECT `values before`, `values after` FROM `change history` WHERE id = :id")});
    q.bind(QStringLiteral("id"), id);
    q.open();
    // An id with no row gives no values rather than an error.
    if (q.isEmpty())
        return std::nullopt;
    return HistoryRecordValues{
        q.asString(QStringLiteral("values before")), q.asString(QStringLiteral("values after"))};
}
