#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/Condition.h"
#include "catalogue/Connection.h"
#include "catalogue/RecordTable.h"
#include "catalogue/SortOrder.h"
#include "catalogue/StoreError.h"

class PersistentContainer;

// One unit of work on the store, on a connection that no other context holds;
// made by PersistentContainer::newBackgroundContext and used on one thread, and it
// calls nothing back. Inserts and updates wait in the context until `save` writes
// them in one transaction; a failed save keeps them waiting, and dropping the
// context loses whatever still waits. Fetches and `deleteAll` go straight to the
// file: a fetch sees what any context has saved so far, not what waits here.
class Context final {
public:
    ~Context();
    Context(Context&& other) noexcept;
    Context& operator=(Context&&) = delete;

    // Stores `record` and its related records as new rows at the next save.
    template <class Record>
    void insert(Record record) {
        RecordTable<Record>::forgetIdentity(record);
        queueWrite(std::move(record));
    }

    // Writes `record`'s values over its stored row (and its related records over
    // theirs) at the next save; a related record that has no row yet gets one.
    template <class Record>
    void update(Record record) {
        queueWrite(std::move(record));
    }

    bool hasChanges() const { return !pending.empty(); }
    // Writes every waiting change in one transaction.
    StoreResult<void> save();
    // Drops every waiting change, so that nothing saves them later (a failed save keeps
    // them).
    void rollback() { pending.clear(); }

    // Removes every row of the entity in one statement, without reading them.
    template <class Record>
    StoreResult<void> deleteAll() {
        if (!connection) return *openFailure;
        return RecordTable<Record>::deleteAll(*connection);
    }

    // Removes every row of the entity that no stored record links to, in one
    // statement, without reading them.
    template <class Record>
    StoreResult<void> deleteUnreferenced() {
        return deleteUnreferenced(Record::entity().shape());
    }

    // As deleteAll and deleteUnreferenced, but waiting in the context like an insert:
    // the rows go at the next save, in the one transaction with the changes queued
    // before and after, so that a reader sees the entity as it was or as it becomes.
    template <class Record>
    void deleteAllAtSave() {
        pending.push_back([](Connection& on) { return RecordTable<Record>::deleteAll(on); });
    }
    template <class Record>
    void deleteUnreferencedAtSave() {
        deleteUnreferencedAtSave(Record::entity().shape());
    }

    // Runs `reads` in one read transaction, so that every fetch it makes sees the same
    // version of the store even while another connection commits a replace meanwhile
    // (a lone fetch is consistent by itself). When the transaction cannot begin, the reads
    // still run, each on its own version, and the failure is logged.
    void readOneVersion(const std::function<void(Context&)>& reads);

    // The records meeting every condition, in the sort orders given (else in no
    // particular order), with their related records.
    template <class Record>
    StoreResult<std::vector<Record>> fetch(const std::vector<Condition>& conditions = {},
                                           const std::vector<SortOrder>& sortOrders = {}) {
        if (!connection) return *openFailure;
        return RecordTable<Record>::fetch(*connection, conditions, sortOrders);
    }

private:
    friend class PersistentContainer;
    using Change = std::function<StoreResult<void>(Connection&)>;

    Context(PersistentContainer& container, StoreResult<std::unique_ptr<Connection>> opened);
    StoreResult<void> deleteUnreferenced(const EntityShape& entity);
    void deleteUnreferencedAtSave(const EntityShape& entity);

    template <class Record>
    void queueWrite(Record record) {
        pending.push_back([record = std::move(record)](Connection& on) -> StoreResult<void> {
            Record written = record;  // a failed save leaves the waiting record as it was
            VELMORA_TRY(RecordTable<Record>::write(on, written));
            return {};
        });
    }

    PersistentContainer* container;
    std::unique_ptr<Connection> connection;
    std::optional<StoreError> openFailure;  // why there is no connection
    std::vector<Change> pending;
};
