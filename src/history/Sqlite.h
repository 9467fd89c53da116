#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace verbaloom::sqlite {

// A failed SQLite call: its primary result code (SQLITE_CORRUPT, SQLITE_READONLY, ...) and
// the library's message.
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message);
  int code() const { return code_; }
  // The file is not a database or is damaged.
  bool damaged() const;
  // The file cannot be written: read-only, full disk, no permission or an I/O failure.
  bool unwritable() const;

 private:
  int code_;
};

class Statement;

// One connection, closed with the object. Every call throws Error on failure.
class Database {
 public:
  // Opens or creates the file read-write.
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void execute(std::string_view sql);
  Statement prepare(std::string_view sql);
  std::int64_t integer(std::string_view sql);  // the first column of the first row
  int changes() const;
  sqlite3* handle() const { return db_; }

  // Runs the given work in one transaction: committed when it returns, rolled back when it
  // throws (and the exception goes on).
  template <typename Work>
  void transaction(Work&& work) {
    execute("BEGIN IMMEDIATE");
    try {
      work();
    } catch (...) {
      rollback();
      throw;
    }
    execute("COMMIT");
  }

 private:
  void rollback() noexcept;
  sqlite3* db_ = nullptr;
};

// A prepared statement; parameters are numbered from 1, columns from 0.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  // True while there is a row to read; false once done.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  void reset();

  std::int64_t integer(int column) const;
  std::string text(int column) const;

 private:
  [[noreturn]] void fail(int code) const;
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace verbaloom::sqlite
