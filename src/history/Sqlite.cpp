/*
 * Wraps the SQLite C library so that every failed call becomes an Error holding the primary result
 * code and the library's message. Database owns one connection, opened without SQLite's own mutex,
 * so one thread uses it at a time. Statement borrows that connection's handle and must not outlive
 * its Database. A statement is prepared, bound, stepped and then reset, so HistoryStore can reuse
 * one prepared statement for each id in a loop.
 */
#include "history/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace verbaloom::sqlite {
namespace {

[[noreturn]] void throwFrom(sqlite3* db, int code) {
  throw Error(code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

}  // namespace

// Masking with 0xff keeps the primary code, so an extended code such as an I/O write error still
// compares equal to SQLITE_IOERR in damaged() and unwritable().
Error::Error(int code, const std::string& message)
    : std::runtime_error(message), code_(code & 0xff) {}

bool Error::damaged() const {
  return code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB;
}

bool Error::unwritable() const {
  return code_ == SQLITE_READONLY || code_ == SQLITE_FULL || code_ == SQLITE_IOERR ||
         code_ == SQLITE_CANTOPEN || code_ == SQLITE_PERM || code_ == SQLITE_AUTH;
}

Database::Database(const std::filesystem::path& file) {
  const int code = sqlite3_open_v2(
      file.c_str(), &db_,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
      nullptr);
  // A failed open can still leave a handle, so the message is read from it before it is closed.
  // Closing a null handle does nothing.
  if (code != SQLITE_OK) {
    Error error(code, db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    sqlite3_close(db_);
    throw error;
  }
  sqlite3_extended_result_codes(db_, 0);
}

Database::~Database() {
  sqlite3_close_v2(db_);
}

void Database::execute(std::string_view sql) {
  // exec needs a terminated string; the statements here are literals of our own.
  const std::string copy(sql);
  const int code = sqlite3_exec(db_, copy.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) throwFrom(db_, code);
}

Statement Database::prepare(std::string_view sql) {
  return Statement(db_, sql);
}

std::int64_t Database::integer(std::string_view sql) {
  Statement statement(db_, sql);
  // A query that returns no row reads as 0.
  return statement.step() ? statement.integer(0) : 0;
}

int Database::changes() const {
  return sqlite3_changes(db_);
}

void Database::rollback() noexcept {
  // Some failures (a full disk among them) have already rolled the transaction back.
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // The length is passed, so the view needs no terminating NUL, unlike the string given to
  // execute.
  const int code =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (code != SQLITE_OK) throwFrom(db, code);
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::bind(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(statement_, index, value);
  if (code != SQLITE_OK) fail(code);
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end right after bind returns.
  const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) fail(code);
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // The statement keeps the error; reset it so it can run again.
  Error error(code, sqlite3_errmsg(db_));
  sqlite3_reset(statement_);
  throw error;
}

void Statement::run() {
  while (step()) {
  }
  // Resetting and clearing the bindings lets the caller bind and run the same statement again, as
  // HistoryStore does once per id.
  reset();
}

void Statement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string Statement::text(int column) const {
  const auto* bytes = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes != nullptr
             ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
             : std::string();
}

void Statement::fail(int code) const {
  throwFrom(db_, code);
}

}  // namespace verbaloom::sqlite
