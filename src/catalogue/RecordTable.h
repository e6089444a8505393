#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "catalogue/Condition.h"
#include "catalogue/Connection.h"
#include "catalogue/EntityDescription.h"
#include "catalogue/EntitySql.h"
#include "catalogue/FetchQuery.h"
#include "catalogue/SortOrder.h"

// The SQL operations on the rows of one record type, driven by the type's
// EntityDescription (`Record::entity()`). Writing a record writes its related
// records first, so that its relation columns can hold their rowids. The caller
// owns transactions; a failure leaves whatever part was written to its rollback.
template <class Record>
class RecordTable final {
public:
    // Inserts the record when it has no rowid yet, else updates its row; either way
    // its related records are written the same way. Gives the record's rowid.
    static StoreResult<std::int64_t> write(Connection& connection, Record& record) {
        const auto& entity = Record::entity();
        std::vector<std::optional<std::int64_t>> links;
        for (const auto& relation : entity.relations()) {
            VELMORA_TRY(link, relation.write(connection, record));
            links.push_back(link);
        }
        const bool inserting = record.rowid == 0;
        static const std::string insertSql = EntitySql::insertStatement(entity.shape());
        static const std::string updateSql = EntitySql::updateStatement(entity.shape());
        const std::string& sql = inserting ? insertSql : updateSql;
        VELMORA_TRY(statement, connection.prepare(sql));
        Statement::Reset reset(*statement);
        int parameter = 1;
        for (const auto& member : entity.members()) {
            std::visit([&](auto pointer) { bindValue(*statement, parameter++, record.*pointer); },
                       member);
        }
        for (const auto& link : links)
            statement->bindInteger(parameter++, link);
        for (const auto& mirror : entity.mirrors())
            statement->bindInteger(parameter++, mirror(record));
        if (!inserting) statement->bindInteger(parameter++, record.rowid);
        if (statement->step() != Statement::Step::done) return connection.error(sql);
        if (inserting) {
            record.rowid = connection.lastInsertRowid();
        } else if (connection.changes() == 0) {
            return StoreError{"no " + entity.shape().name + " record is stored with rowid " +
                                  std::to_string(record.rowid),
                              "{statement = " + sql + "}"};
        }
        return record.rowid;
    }

    static StoreResult<std::vector<Record>> fetch(Connection& connection,
                                                  const std::vector<Condition>& conditions,
                                                  const std::vector<SortOrder>& sortOrders) {
        static const FetchQuery::Layout layout(Record::entity().shape());
        VELMORA_TRY(query, FetchQuery::build(layout, conditions, sortOrders));
        VELMORA_TRY(statement, connection.prepare(query.sql()));
        Statement::Reset reset(*statement);
        query.bind(*statement);
        std::vector<Record> records;
        for (auto step = statement->step(); step != Statement::Step::done;
             step = statement->step()) {
            if (step == Statement::Step::failed) return connection.error(query.sql());
            Record record;
            int column = 0;
            VELMORA_TRY(read(*statement, column, record));
            records.push_back(std::move(record));
        }
        return records;
    }

    static StoreResult<void> deleteAll(Connection& connection) {
        static const std::string sql = EntitySql::deleteAllStatement(Record::entity().shape());
        VELMORA_TRY(statement, connection.prepare(sql));
        Statement::Reset reset(*statement);
        if (statement->step() != Statement::Step::done) return connection.error(sql);
        return {};
    }

    // Reads the record whose rowid is at `column` of a fetched row, and its related
    // records after it; moves `column` past them.
    static StoreResult<void> read(const Statement& row, int& column, Record& record) {
        const auto& entity = Record::entity();
        record.rowid = row.integer(column++);
        for (std::size_t index = 0; index < entity.members().size(); ++index) {
            const auto error =
                std::visit([&](auto pointer) { return readValue(row, column++, record.*pointer); },
                           entity.members()[index]);
            if (error)
                return StoreError{"stored " + entity.shape().name + "." +
                                      entity.shape().attributes[index].name + " " + *error,
                                  ""};
        }
        for (const auto& relation : entity.relations())
            VELMORA_TRY(relation.read(row, column, record));
        return {};
    }

    // As read, for a related record that a left join may have left out.
    static StoreResult<void> readRelated(const Statement& row, int& column,
                                         std::optional<Record>& related) {
        if (row.isNull(column)) {
            related.reset();
            column += Record::entity().shape().selectedColumnCount();
            return {};
        }
        Record record;
        VELMORA_TRY(read(row, column, record));
        related = std::move(record);
        return {};
    }

    // Clears the rowids of the record and its related records, so that writing it
    // stores new rows.
    static void forgetIdentity(Record& record) {
        record.rowid = 0;
        for (const auto& relation : Record::entity().relations())
            relation.forgetIdentity(record);
    }

private:
    template <class Value>
    static void bindValue(Statement& statement, int parameter, const Value& value) {
        if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
            statement.bindText(parameter, value);
        } else if constexpr (std::is_same_v<Value, double>) {
            // SQLite keeps no NaN: it binds one as NULL, which a number column refuses,
            // and the whole record would be lost. A figure that is not a number is
            // stored as 0, which is how every screen shows it; infinities are kept.
            statement.bindReal(parameter, std::isnan(value) ? 0.0 : value);
        } else {
            statement.bindInteger(parameter, static_cast<std::int64_t>(value));
        }
    }

    // Gives what is wrong with the stored value, if anything.
    template <class Value>
    static std::optional<std::string> readValue(const Statement& row, int column, Value& value) {
        if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
            value = row.isNull(column) ? std::nullopt : std::optional(row.text(column));
        } else if constexpr (std::is_same_v<Value, double>) {
            value = row.real(column);
        } else if constexpr (std::is_same_v<Value, bool>) {
            value = row.integer(column) != 0;
        } else {
            const auto number = row.integer(column);
            if (number < std::numeric_limits<Value>::min() ||
                number > std::numeric_limits<Value>::max()) {
                return "is " + std::to_string(number) + ", outside the 16-bit range";
            }
            value = static_cast<Value>(number);
        }
        return std::nullopt;
    }
};
