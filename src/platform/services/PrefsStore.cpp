// The prefs store's key/value API: typed reads, writes that are each a commit or part of a batch's
// one commit, and the fall-back to memory when a write cannot reach the file. Opening and recovery
// are in PrefsStoreOpen.cpp.
#include "platform/services/PrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <iostream>
#include <limits>

#include "platform/services/PrefsSqlite.h"

namespace haulroad {
namespace {

using prefs_sqlite::bindText;
using prefs_sqlite::columnText;

std::optional<PrefsType> parseType(std::string_view text) {
    if (text == "int") return PrefsType::Int;
    if (text == "float") return PrefsType::Float;
    if (text == "string") return PrefsType::String;
    return std::nullopt;
}

}  // namespace

std::string_view prefsTypeName(PrefsType type) {
    switch (type) {
        case PrefsType::Int:
            return "int";
        case PrefsType::Float:
            return "float";
        case PrefsType::String:
            return "string";
    }
    return "int";
}

PrefsStore::~PrefsStore() {
    // The last chance to save what a passing fault kept in memory.
    if (retryable_ && !persistent_ && batchDepth_ == 0) reopen();
    closeDb();
}

void PrefsStore::prepareStatements() {
    auto prep = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    // list_ last: the caller takes its presence as "all prepared".
    if (prep("SELECT type, value FROM prefs WHERE key = ?1", &select_) &&
        prep("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
             &upsert_) &&
        prep("DELETE FROM prefs WHERE key = ?1", &delete_) && prep("DELETE FROM prefs", &deleteAll_))
        prep("SELECT key, type, value FROM prefs ORDER BY key", &list_);
}

void PrefsStore::finalizeStatements() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_, &list_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void PrefsStore::closeDb() {
    finalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
}

void PrefsStore::logLine(const std::string& text) const {
    if (log_) {
        log_(text);
    } else {
        std::cerr << text << '\n';
    }
}

std::optional<PrefsStore::Row> PrefsStore::decodeRow(sqlite3_stmt* stmt, int col,
                                                     std::string_view key) const {
    auto type = parseType(columnText(stmt, col));
    const int vc = col + 1;
    int storage = sqlite3_column_type(stmt, vc);
    auto reject = [&](const char* what) {
        logLine("prefs store: key " + std::string(key) + " holds " + what + "; it reads as absent");
        return std::nullopt;
    };
    if (!type) return reject("an unknown type");
    switch (*type) {
        case PrefsType::Int: {
            if (storage != SQLITE_INTEGER) return reject("a value that is not an integer");
            sqlite3_int64 v = sqlite3_column_int64(stmt, vc);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return reject("an integer outside the 32-bit range");
            return Row{*type, static_cast<std::int32_t>(v)};
        }
        case PrefsType::Float: {
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
                return reject("a value that is not a number");
            double v = sqlite3_column_double(stmt, vc);
            if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()))
                return reject("a number outside the float range");
            return Row{*type, static_cast<float>(v)};
        }
        case PrefsType::String:
            if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return reject("a value that is not text");
            return Row{*type, columnText(stmt, vc)};
    }
    return std::nullopt;
}

int PrefsStore::lookUp(std::string_view key, std::optional<Row>* row) const {
    // A lookup that fails (an I/O error, no memory) is tried once more: such faults often pass, and
    // the game would take the default it gets for the stored value.
    int rc = SQLITE_ERROR;
    for (int attempt = 0; attempt < 2 && select_; ++attempt) {  // none after a rescue found no memory
        rc = bindText(select_, 1, key) ? sqlite3_step(select_) : SQLITE_NOMEM;
        if (rc == SQLITE_ROW && row) *row = decodeRow(select_, 0, key);
        sqlite3_reset(select_);
        sqlite3_clear_bindings(select_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
        rescueBatch("a read of key " + std::string(key));
    }
    logLine("prefs store: cannot read key " + std::string(key) + ": " + sqlite3_errmsg(db_));
    // What the game writes next may be made from the default it got: it must not reach the file.
    if (persistent_) readFailed_ = true;
    ++changes_;  // what a reader kept from this read is the default, not the stored value
    return rc;
}

void PrefsStore::rescueBatch(const std::string& what) const {
    if (!batchOpen_ || !db_ || !sqlite3_get_autocommit(db_)) return;
    // A read leaves the values as they were; only where the store keeps them changes.
    const_cast<PrefsStore*>(this)->fallBackToMemory(
        what + " failed inside a batch of writes, and the batch was rolled back with it");
}

std::optional<PrefsStore::Row> PrefsStore::readRow(std::string_view key) const {
    if (!select_) return std::nullopt;
    std::optional<Row> row;
    lookUp(key, &row);
    return row;
}

std::int32_t PrefsStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto row = readRow(key);
    return row && row->type == PrefsType::Int ? std::get<std::int32_t>(row->value) : fallback;
}

float PrefsStore::getFloat(std::string_view key, float fallback) const {
    auto row = readRow(key);
    return row && row->type == PrefsType::Float ? std::get<float>(row->value) : fallback;
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
    auto row = readRow(key);
    return row && row->type == PrefsType::String ? std::get<std::string>(std::move(row->value))
                                                 : std::string(fallback);
}

bool PrefsStore::hasKey(std::string_view key) const {
    return select_ && lookUp(key, nullptr) == SQLITE_ROW;
}

bool PrefsStore::step(const PendingChange& c, std::string& err) {
    sqlite3_stmt* stmt = c.op == PendingChange::Op::Write    ? upsert_
                         : c.op == PendingChange::Op::Delete ? delete_
                                                             : deleteAll_;
    if (!stmt) {
        err = "the store has no statements";
        return false;
    }
    bool bound = c.op == PendingChange::Op::DeleteAll || bindText(stmt, 1, c.key);
    if (c.op == PendingChange::Op::Write) {
        bound = bound && bindText(stmt, 2, prefsTypeName(c.type));
        if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
            bound = bound && sqlite3_bind_int64(stmt, 3, *i) == SQLITE_OK;
        } else if (const auto* f = std::get_if<float>(&c.value)) {
            bound = bound && sqlite3_bind_double(stmt, 3, *f) == SQLITE_OK;
        } else {
            bound = bound && bindText(stmt, 3, std::get<std::string>(c.value));
        }
    }
    if (!bound) {
        // A parameter left NULL would store NULL in place of the value, or change another key.
        err = "out of memory for the value";
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return false;
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) err = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

void PrefsStore::apply(const PendingChange& c) {
    if (batchDepth_ > 0 && persistent_ && !batchOpen_) {
        // IMMEDIATE: the write lock is taken now, so the commit cannot fail on a reader's lock.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            batchOpen_ = true;
        } else {
            fallBackToMemory("a batch of writes could not start (" + std::string(sqlite3_errmsg(db_)) + ")");
        }
    }
    const char* what = c.op == PendingChange::Op::Write ? "write" : "delete";
    const std::string key = c.op == PendingChange::Op::DeleteAll ? "(all)" : c.key;
    // Two rounds at most: the file, then memory after the file failed.
    for (int round = 0; round < 2; ++round) {
        std::string err;
        if (step(c, err)) {
            unflushed_ = unflushed_ || persistent_;
            if (persistent_ && !batchOpen_) ++commits_;
            return;
        }
        if (!persistent_) {
            logLine("prefs store: cannot " + std::string(what) + " key " + key + ": " + err);
            return;
        }
        fallBackToMemory("the " + std::string(what) + " of key " + key + " failed (" + err + ")");
    }
}

void PrefsStore::setInt(std::string_view key, std::int32_t value) {
    perform({PendingChange::Op::Write, std::string(key), PrefsType::Int, value});
}

void PrefsStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        logLine("prefs store: key " + std::string(key) + " not written: NaN is not a storable float");
        return;
    }
    perform({PendingChange::Op::Write, std::string(key), PrefsType::Float, value});
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    perform({PendingChange::Op::Write, std::string(key), PrefsType::String, std::string(value)});
}

void PrefsStore::deleteKey(std::string_view key) {
    perform({PendingChange::Op::Delete, std::string(key), PrefsType::Int, 0});
}

void PrefsStore::deleteAll() {
    perform({PendingChange::Op::DeleteAll, {}, PrefsType::Int, 0});
}

bool PrefsStore::flush() {
    if (batchDepth_ > 0) {
        flushWanted_ = true;
        return false;
    }
    if (!db_ || !persistent_) return false;
    if (!unflushed_) return true;  // nothing written since the last checkpoint: no sync to wait for
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        logLine("prefs store: flush of " + path_.string() + " failed: " + sqlite3_errmsg(db_));
        return false;
    }
    unflushed_ = false;
    return true;
}

void PrefsStore::perform(PendingChange c) {
    ++changes_;
    if (readFailed_ && persistent_)
        fallBackToMemory(
            "a read of it failed, and what is written now may come from the default that read gave");
    apply(c);
    if (retryable_ && !persistent_) keepUnsaved(c);
    // Only a batch still on the file needs its writes again, should it fall back to memory later;
    // a fall-back during this change has carried the batch over already.
    if (batchDepth_ > 0 && persistent_) batchLog_.push_back(std::move(c));
}

void PrefsStore::beginBatch() {
    ++batchDepth_;
}

void PrefsStore::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (batchOpen_) {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            batchOpen_ = false;
            ++commits_;
        } else {
            fallBackToMemory("the commit of a batch of writes failed (" + std::string(sqlite3_errmsg(db_)) +
                             ")");
        }
    }
    batchLog_.clear();
    if (flushWanted_) {
        flushWanted_ = false;
        flush();
    }
}

PrefsStore::Batch::Batch(PrefsStore& store) : store_(store) {
    store_.beginBatch();
}

PrefsStore::Batch::~Batch() {
    store_.endBatch();
}

void PrefsStore::setThrowaway() {
    if (db_ && persistent_) sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
}

std::vector<PrefsEntry> PrefsStore::entries() const {
    std::vector<PrefsEntry> out;
    if (!list_) return out;
    // A listing cut short by a failed read is read again once from the start.
    for (int attempt = 0; attempt < 2 && list_; ++attempt) {
        out.clear();
        int rc;
        while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
            std::string key = columnText(list_, 0);
            if (auto row = decodeRow(list_, 1, key))
                out.push_back({std::move(key), row->type, std::move(row->value)});
        }
        sqlite3_reset(list_);
        if (rc == SQLITE_DONE) return out;
        rescueBatch("the listing of the keys");
    }
    logLine("prefs store: cannot list the keys: " + std::string(sqlite3_errmsg(db_)));
    if (persistent_) readFailed_ = true;
    return out;
}

}  // namespace haulroad
