/*
 * Runs the program's statements on the web site's user table and on the registration claims table,
 * and each function opens its own Query. The lookups answer from the first matching row, as an
 * optional or a bool. claim writes or refreshes a claim row, and registerSubscriber calls the
 * database's procedure and then reads the new ID back by login name. With locking, valueTaken adds
 * FOR UPDATE, which holds the rows only within the caller's transaction.
 */
#include "users/UserStore.h"

#include "db/Query.h"

std::optional<UserRow> UserStore::byLoginOrEmail(const QString& text)
{
    Query q;
    // One bound value is compared with both login and address; ORDER BY ID with first() below
    // gives the lowest ID when two users match.
    q.setSql({QStringLiteral("SELECT ID, user_pass FROM wp_users WHERE"),
        QStringLiteral("(user_login = :username)"), QStringLiteral("or (user_email = :username)"),
        QStringLiteral("ORDER BY ID")});
    q.bind(QStringLiteral("username"), text);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return UserRow{q.asInteger(QStringLiteral("ID")), q.asString(QStringLiteral("user_pass"))};
}

std::optional<QString> UserStore::loginName(int userId)
{
    const std::optional<QVariant> login
        = Query::firstValue({QStringLiteral("SELECT user_login FROM wp_users WHERE ID = :id")},
            {{QStringLiteral("id"), userId}}, QStringLiteral("user_login"));
    return login ? std::optional<QString>(login->toString()) : std::nullopt;
}

bool UserStore::valueTaken(const QString& column, const QString& value, bool locking)
{
    Query q;
    // Only the value is bound; the column name goes into the SQL text, quoted through
    // quotedIdentifier.
    QStringList sql{
        QStringLiteral("SELECT ID FROM wp_users WHERE %1 = :value").arg(quotedIdentifier(column))};
    if (locking)
        sql << QStringLiteral("FOR UPDATE");
    q.setSql(sql);
    q.bind(QStringLiteral("value"), value);
    q.open();
    return !q.isEmpty();
}

bool UserStore::exists(int userId)
{
    return Query::firstValue({QStringLiteral("SELECT ID FROM wp_users WHERE ID = :id")},
        {{QStringLiteral("id"), userId}}, QStringLiteral("ID"))
        .has_value();
}

bool UserStore::claimed(const QString& claim)
{
    return Query::firstValue({QStringLiteral("SELECT claim FROM `registration claims` WHERE claim = :claim")},
        {{QStringLiteral("claim"), claim}}, QStringLiteral("claim"))
        .has_value();
}

void UserStore::claim(const QString& claim, const QDateTime& at)
{
    // Claiming a text that is already present updates its time instead of failing, so a window may
    // claim its own keys again when saving is retried.
    Query::execute(QStringLiteral("INSERT INTO `registration claims` (claim, `claimed at`) "
                                  "VALUES (:claim, :at) ON DUPLICATE KEY UPDATE `claimed at` = :at"),
        {{QStringLiteral(":claim"), claim}, {QStringLiteral(":at"), at}});
}

int UserStore::registerSubscriber(
    const QString& login, const QString& email, const QString& passwordHash, const QDateTime& registered)
{
    // When the read that follows finds no row, value_or makes the answer 0.
    Query::execute(QStringLiteral("CALL `register subscriber`(:login, :email, :pass, :registered)"),
        {{QStringLiteral(":login"), login}, {QStringLiteral(":email"), email},
            {QStringLiteral(":pass"), passwordHash}, {QStringLiteral(":registered"), registered}});
    // The procedure let no other user keep this login name, and the caller's transaction
    // holds it: the one row is the new user.
    return Query::firstValue({QStringLiteral("SELECT ID FROM wp_users WHERE user_login = :login")},
        {{QStringLiteral("login"), login}}, QStringLiteral("ID"))
        .value_or(QVariant(0))
        .toInt();
}
