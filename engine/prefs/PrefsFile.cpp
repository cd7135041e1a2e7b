#include "engine/prefs/PrefsFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Written into the SQLite header so that another program's database is never
// taken for a store ("SnPf").
constexpr int applicationId = 0x536e5066;
constexpr int storeVersion = 1;
constexpr std::string_view createTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT)";
constexpr std::string_view keyIndexName = "sqlite_autoindex_prefs_1";
constexpr std::array<std::string_view, 3> companionSuffixes = {"-wal", "-shm", "-journal"};

// Numbers in the kind column; fixed here rather than taken from PrefValue's order.
enum class Kind : std::int64_t { Int = 1, Float = 2, Text = 3 };

// Columns of "SELECT key, kind, ival, fval, sval".
enum Column : int { KeyColumn, KindColumn, IntColumn, FloatColumn, TextColumn };

// A failed SQLite call, keeping its extended result code (the primary code
// is its low byte).
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The existing file is not a valid store; what() says why.
class InvalidStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// Texts end up in one-line messages, so control bytes are written as escapes
// (\n, \r, \t, \xNN); with `asciiOnly` every byte outside ASCII is as well.
std::string escaped(std::string_view text, bool asciiOnly) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f || (asciiOnly && byte > 0x7f)) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// Keys and SQLite's own texts come from the file and may hold anything: they
// are escaped down to ASCII and long ones cut short.
std::string printable(std::string_view text) {
    constexpr std::size_t maxLength = 60;
    std::string out = escaped(text.substr(0, maxLength), true);
    if (text.size() > maxLength) {
        out += "...";
    }
    return out;
}

std::string quotedPath(const std::string& path) {
    return inQuotes(escaped(path, false));
}

std::runtime_error unusable(const std::string& path, const std::string& reason) {
    return std::runtime_error("cannot use " + quotedPath(path) + " as preferences file: " + reason);
}

[[noreturn]] void throwSqlite(sqlite3* db, int code) {
    const int extended = sqlite3_extended_errcode(db);
    throw SqliteError((extended & 0xff) == (code & 0xff) ? extended : code, sqlite3_errmsg(db));
}

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : db_(db) {
        const int rc =
            sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            throwSqlite(db, rc);
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a result row is ready.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throwSqlite(db_, rc);
        }
        return false;
    }
    void run() {
        while (step()) {
        }
    }
    // Ready for the next row of bindings; unbound parameters read as NULL.
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    void bindInteger(int index, std::int64_t value) {
        check(sqlite3_bind_int64(stmt_, index, value));
    }
    void bindReal(int index, double value) { check(sqlite3_bind_double(stmt_, index, value)); }
    void bindText(int index, std::string_view text) {
        // A null pointer would bind NULL, and an empty text must stay a text.
        const char* bytes = text.data() != nullptr ? text.data() : "";
        check(sqlite3_bind_text64(stmt_, index, bytes, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }

    int type(int column) const { return sqlite3_column_type(stmt_, column); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::optional<std::string> text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        if (bytes == nullptr) {
            return std::nullopt;
        }
        return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) {
            throwSqlite(db_, rc);
        }
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, std::string_view sql) {
    Statement(db, sql).run();
}

std::int64_t queryInteger(sqlite3* db, std::string_view sql) {
    Statement query(db, sql);
    return query.step() ? query.integer(0) : 0;
}

// BEGIN IMMEDIATE now; ROLLBACK unless commit() was reached.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!committed_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        exec(db_, "COMMIT");
        committed_ = true;
    }

private:
    sqlite3* db_;
    bool committed_ = false;
};

// Failures of the disk or of other processes rather than of the file's
// content: such a file stays where it is and opening fails. Out of memory is
// not one of them: a damaged schema or record makes SQLite report it.
bool isEnvironmentFailure(int code) {
    switch (code & 0xff) {
    case SQLITE_ABORT:
    case SQLITE_BUSY:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_LOCKED:
    case SQLITE_NOLFS:
    case SQLITE_PERM:
    case SQLITE_PROTOCOL:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

std::string seconds(std::chrono::milliseconds wait) {
    const auto count = wait.count();
    return count % 1000 == 0 ? std::to_string(count / 1000) + " s" : std::to_string(count) + " ms";
}

// Which step of a disk I/O error failed, for the ones a save meets.
std::string describeDiskFailure(int extendedCode) {
    switch (extendedCode) {
    case SQLITE_IOERR_WRITE:
        return " (writing to the disk failed: the disk may be full)";
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
        return " (flushing to the disk failed)";
    case SQLITE_IOERR_TRUNCATE:
        return " (resizing the file failed)";
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ:
        return " (reading from the disk failed)";
    default:
        return "";
    }
}

// Why a store that is sound could not be read or written just now.
std::string describeEnvironmentFailure(const SqliteError& error, std::chrono::milliseconds waited) {
    std::string detail = printable(error.what());
    switch (error.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another process holds the store (" + detail + ")" +
               (waited.count() > 0 ? "; gave up after waiting " + seconds(waited) : "");
    case SQLITE_FULL:
        return "the disk is full (" + detail + ")";
    case SQLITE_IOERR:
        return detail + describeDiskFailure(error.code());
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "the file may not be written (" + detail + ")";
    default:
        return detail;
    }
}

std::string describeContentFailure(const SqliteError& error) {
    switch (error.code() & 0xff) {
    case SQLITE_NOTADB:
        return "not a SQLite database";
    case SQLITE_CORRUPT:
        return "damaged SQLite database: " + printable(error.what());
    default:
        return "unreadable SQLite database: " + printable(error.what());
    }
}

bool existsOnDisk(const std::string& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// Creates missing parent folders and refuses folders and special files, which
// SQLite cannot use or would block on.
void prepareLocation(const std::string& path) {
    if (path.empty()) {
        throw std::runtime_error("cannot open preferences: the file path is empty");
    }
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        throw unusable(path, "it is a directory");
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        throw unusable(path, "it is not a regular file");
    }
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::create_directories(parent, error) && error) {
        throw unusable(path, "cannot create folder " + quotedPath(parent.string()) + ": " +
                                 error.message());
    }
}

sqlite3* openConnection(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw unusable(path, reason);
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        throw unusable(path, "the file is read-only");
    }
    return db;
}

// The file may hold anything until it has been checked: SQLite runs no code
// from its schema, checks cells closely, and never checkpoints on close, so a
// rejected file is moved aside exactly as it was found.
void configureForChecking(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db, static_cast<int>(Preferences::busyWait.count()));
    exec(db, "PRAGMA trusted_schema = OFF");
    exec(db, "PRAGMA cell_size_check = ON");
}

void checkIntegrity(sqlite3* db) {
    Statement check(db, "PRAGMA integrity_check");
    const std::string verdict = check.step() ? check.text(0).value_or("") : "";
    if (verdict != "ok") {
        throw InvalidStore("failed the integrity check: " + printable(verdict));
    }
}

bool schemaIsEmpty(sqlite3* db) {
    return queryInteger(db, "SELECT count(*) FROM sqlite_schema") == 0;
}

struct SchemaObject {
    std::string type;
    std::string name;
    std::optional<std::string> sql;
    bool operator==(const SchemaObject&) const = default;
};

std::vector<SchemaObject> expectedSchema() {
    return {{"table", "prefs", std::string(createTableSql)},
            {"index", std::string(keyIndexName), std::nullopt}};
}

std::vector<SchemaObject> readSchema(sqlite3* db) {
    std::vector<SchemaObject> objects;
    Statement query(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
    while (query.step()) {
        objects.push_back({query.text(0).value_or(""), query.text(1).value_or(""), query.text(2)});
    }
    return objects;
}

std::string describeSchemaMismatch(const std::vector<SchemaObject>& found) {
    const std::vector<SchemaObject> expected = expectedSchema();
    for (const SchemaObject& object : found) {
        if (object.name == "prefs" && object.type == "table") {
            if (object != expected.front()) {
                return "table prefs has a different layout";
            }
        } else if (std::find(expected.begin(), expected.end(), object) == expected.end()) {
            return "unexpected " + printable(object.type) + " " + inQuotes(printable(object.name));
        }
    }
    return "missing table prefs or its key index";
}

// A row this code would never have written: unknown kind, a second value
// column filled in, or a value of the wrong type or out of range. what() reads
// on from "the row for key K".
class RowProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void requireOnlyColumn(const Statement& row, Column valueColumn) {
    for (const Column column : {IntColumn, FloatColumn, TextColumn}) {
        if (column != valueColumn && row.type(column) != SQLITE_NULL) {
            throw RowProblem("has more than one value column set");
        }
    }
}

PrefValue decodeInt(const Statement& row) {
    requireOnlyColumn(row, IntColumn);
    if (row.type(IntColumn) != SQLITE_INTEGER) {
        throw RowProblem("is of kind integer but holds no integer");
    }
    const std::int64_t value = row.integer(IntColumn);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw RowProblem("holds integer " + std::to_string(value) + ", out of range");
    }
    return static_cast<int>(value);
}

// SQLite keeps no NaN (it binds as NULL), so a float row without a value is NaN.
PrefValue decodeFloat(const Statement& row) {
    requireOnlyColumn(row, FloatColumn);
    if (row.type(FloatColumn) == SQLITE_NULL) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (row.type(FloatColumn) != SQLITE_FLOAT) {
        throw RowProblem("is of kind float but holds no number");
    }
    const double value = row.real(FloatColumn);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        throw RowProblem("holds a float out of range");
    }
    return static_cast<float>(value);
}

PrefValue decodeText(const Statement& row) {
    requireOnlyColumn(row, TextColumn);
    if (row.type(TextColumn) != SQLITE_TEXT) {
        throw RowProblem("is of kind text but holds no text");
    }
    return row.text(TextColumn).value_or("");
}

PrefValue decodeValue(const Statement& row) {
    if (row.type(KindColumn) != SQLITE_INTEGER) {
        throw RowProblem("has a kind that is not a number");
    }
    switch (static_cast<Kind>(row.integer(KindColumn))) {
    case Kind::Int:
        return decodeInt(row);
    case Kind::Float:
        return decodeFloat(row);
    case Kind::Text:
        return decodeText(row);
    }
    throw RowProblem("has unknown kind " + std::to_string(row.integer(KindColumn)));
}

void bindRow(Statement& insert, const std::string& key, const PrefValue& value) {
    insert.bindText(1, key);
    if (const int* number = std::get_if<int>(&value)) {
        insert.bindInteger(2, static_cast<std::int64_t>(Kind::Int));
        insert.bindInteger(3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        insert.bindInteger(2, static_cast<std::int64_t>(Kind::Float));
        if (!std::isnan(*real)) {
            insert.bindReal(4, *real);
        }
    } else {
        insert.bindInteger(2, static_cast<std::int64_t>(Kind::Text));
        insert.bindText(5, std::get<std::string>(value));
    }
}

std::string firstFreeAsideName(const std::string& path) {
    constexpr int maxAsideFiles = 10000;
    for (int n = 1; n <= maxAsideFiles; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        bool taken = existsOnDisk(candidate);
        for (const std::string_view suffix : companionSuffixes) {
            taken = taken || existsOnDisk(candidate + std::string(suffix));
        }
        if (!taken) {
            return candidate;
        }
    }
    throw unusable(path, "no free name for keeping it aside (" + std::to_string(maxAsideFiles) +
                             " .corrupt files exist)");
}

void moveFile(const std::string& from, const std::string& to, const std::string& path) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        throw unusable(path, "cannot move unreadable file " + quotedPath(from) + " to " +
                                 quotedPath(to) + ": " + error.message());
    }
}

// The companion files present before the check opened the store. Only these
// can hold anything of the user's; any others are empty scratch files that
// SQLite made while checking.
std::vector<std::string_view> companionsOnDisk(const std::string& path) {
    std::vector<std::string_view> present;
    for (const std::string_view suffix : companionSuffixes) {
        if (existsOnDisk(path + std::string(suffix))) {
            present.push_back(suffix);
        }
    }
    return present;
}

// Moves the file and the companions it came with to the first free
// `path.corrupt-N`. The companions keep their suffixes, so SQLite can still
// open the moved set; scratch files from the check are removed.
std::string moveAside(const std::string& path, const std::vector<std::string_view>& companions) {
    const std::string target = firstFreeAsideName(path);
    moveFile(path, target, path);
    for (const std::string_view suffix : companionSuffixes) {
        const std::string companion = path + std::string(suffix);
        if (std::find(companions.begin(), companions.end(), suffix) != companions.end()) {
            moveFile(companion, target + std::string(suffix), path);
        } else {
            std::error_code ignored;
            fs::remove(companion, ignored);
        }
    }
    return target;
}

void removeWithCompanions(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    for (const std::string_view suffix : companionSuffixes) {
        fs::remove(path + std::string(suffix), ignored);
    }
}

std::string describeDroppedRows(const std::string& path, const PrefsFile::Loaded& loaded) {
    constexpr std::size_t listedRows = 5;
    const std::size_t count = loaded.dropped.size();
    std::string text = "preferences file " + quotedPath(path) + ": dropped " +
                       std::to_string(count) + (count == 1 ? " row" : " rows") +
                       " it could not use (";
    for (std::size_t i = 0; i < std::min(count, listedRows); ++i) {
        const DroppedPref& row = loaded.dropped[i];
        text += (i > 0 ? "; " : "") + std::string("the row for key ") +
                inQuotes(printable(row.key)) + " " + row.reason;
    }
    if (count > listedRows) {
        text += "; and " + std::to_string(count - listedRows) + " more";
    }
    return text + "); kept the other " + std::to_string(loaded.values.size()) +
           "; the file as it was found is copied to " + quotedPath(loaded.keptAt);
}

} // namespace

PrefsFile::PrefsFile(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

PrefsFile::~PrefsFile() {
    sqlite3_close_v2(db_);
}

PrefsFile::Loaded PrefsFile::open(const std::string& path) {
    prepareLocation(path);
    const std::vector<std::string_view> companions = companionsOnDisk(path);
    std::string reason;
    try {
        return load(path);
    } catch (const InvalidStore& invalid) {
        reason = invalid.what();
    }
    const std::string movedTo = moveAside(path, companions);
    Loaded fresh;
    try {
        fresh = load(path);
    } catch (const InvalidStore& invalid) {
        throw unusable(path, std::string("a new store could not be created: ") + invalid.what());
    }
    fresh.problem = "preferences file " + quotedPath(path) + " could not be read (" + reason +
                    "); moved it to " + quotedPath(movedTo) + " and started with empty preferences";
    fresh.keptAt = movedTo;
    return fresh;
}

PrefsFile::Loaded PrefsFile::load(const std::string& path) {
    std::unique_ptr<PrefsFile> file(new PrefsFile(path, openConnection(path)));
    Rows rows;
    try {
        configureForChecking(file->db_);
        rows = file->readOrCreate();
    } catch (const SqliteError& error) {
        if (isEnvironmentFailure(error.code())) {
            throw unusable(path, describeEnvironmentFailure(error, Preferences::busyWait));
        }
        throw InvalidStore(describeContentFailure(error));
    }
    try {
        file->finishOpening();
    } catch (const SqliteError& error) {
        throw unusable(path, describeEnvironmentFailure(error, Preferences::busyWait));
    }
    Loaded loaded{nullptr, std::move(rows.values), {}, std::move(rows.dropped), {}};
    if (!loaded.dropped.empty()) {
        loaded.keptAt = file->copyAside();
        file->dropRows(loaded.values, loaded.keptAt);
        loaded.problem = describeDroppedRows(path, loaded);
    }
    loaded.file = std::move(file);
    return loaded;
}

PrefsFile::Rows PrefsFile::readOrCreate() {
    checkIntegrity(db_);
    // Known only once the header is read: a file format newer than SQLite can write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        throw InvalidStore("a SQLite file format that cannot be written");
    }
    if (schemaIsEmpty(db_)) {
        createSchema();
        return {};
    }
    checkIdentity();
    checkSchema();
    return readRows();
}

void PrefsFile::createSchema() {
    Transaction transaction(db_);
    exec(db_, "PRAGMA application_id = " + std::to_string(applicationId));
    exec(db_, "PRAGMA user_version = " + std::to_string(storeVersion));
    exec(db_, createTableSql);
    transaction.commit();
}

void PrefsFile::checkIdentity() {
    if (queryInteger(db_, "PRAGMA application_id") != applicationId) {
        throw InvalidStore("a SQLite database that is not a preferences store");
    }
    const std::int64_t version = queryInteger(db_, "PRAGMA user_version");
    if (version > storeVersion) {
        throw InvalidStore("written by a newer version of the game, store version " +
                           std::to_string(version));
    }
    if (version != storeVersion) {
        throw InvalidStore("unknown store version " + std::to_string(version));
    }
}

void PrefsFile::checkSchema() {
    const std::vector<SchemaObject> found = readSchema(db_);
    if (found != expectedSchema()) {
        throw InvalidStore("foreign schema: " + describeSchemaMismatch(found));
    }
}

// Every row this code could have written is kept; any other is left out and
// listed with its key and why.
PrefMap PrefsFile::reread() {
    Rows rows = readRows();
    if (!rows.dropped.empty()) {
        throw std::runtime_error("preferences file " + quotedPath(path_) + ": the row for key " +
                                 inQuotes(printable(rows.dropped.front().key)) + " " +
                                 rows.dropped.front().reason);
    }
    return std::move(rows.values);
}

PrefsFile::Rows PrefsFile::readRows() {
    Rows rows;
    Statement query(db_, "SELECT key, kind, ival, fval, sval FROM prefs");
    while (query.step()) {
        // The type first: reading a column as text converts it.
        const bool textKey = query.type(KeyColumn) == SQLITE_TEXT;
        std::string key = query.text(KeyColumn).value_or("");
        try {
            if (!textKey) {
                throw RowProblem("has a key that is not a text");
            }
            rows.values.insert_or_assign(key, decodeValue(query));
        } catch (const RowProblem& problem) {
            rows.dropped.push_back({std::move(key), problem.what()});
        }
    }
    return rows;
}

// A consistent copy of the file as it was found, taken before any row of it
// is dropped: a SQLite database that opens as the same store.
std::string PrefsFile::copyAside() {
    const std::string copy = firstFreeAsideName(path_);
    try {
        Statement vacuum(db_, "VACUUM INTO ?1");
        vacuum.bindText(1, copy);
        vacuum.run();
    } catch (const SqliteError& error) {
        removeWithCompanions(copy);
        throw unusable(path_, "cannot keep a copy of it at " + quotedPath(copy) +
                                  " before dropping rows it cannot use: " +
                                  describeEnvironmentFailure(error, {}));
    }
    return copy;
}

// Leaves only the kept rows in the file, in one transaction (waiting for a
// held store as a save does); when that fails the file stays as it was and
// the copy goes.
void PrefsFile::dropRows(const PrefMap& kept, const std::string& copy) {
    try {
        replaceRows(kept);
    } catch (const SqliteError& error) {
        removeWithCompanions(copy);
        throw unusable(path_, "cannot drop the rows it cannot use: " +
                                  describeEnvironmentFailure(error, Preferences::busyWait));
    }
}

// The file has proved to be a store: from here on it is written through the
// write-ahead log, every commit synced, and checkpointed when closed.
void PrefsFile::finishOpening() {
    exec(db_, "PRAGMA journal_mode = WAL");
    exec(db_, "PRAGMA synchronous = FULL");
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void PrefsFile::replaceRows(const PrefMap& values) {
    Transaction transaction(db_);
    exec(db_, "DELETE FROM prefs");
    Statement insert(db_, "INSERT INTO prefs(key, kind, ival, fval, sval) "
                          "VALUES(?1, ?2, ?3, ?4, ?5)");
    for (const auto& [key, value] : values) {
        bindRow(insert, key, value);
        insert.run();
        insert.reset();
    }
    transaction.commit();
}

void PrefsFile::write(const PrefMap& values, std::chrono::milliseconds busyWait) {
    try {
        sqlite3_busy_timeout(db_, static_cast<int>(busyWait.count()));
        replaceRows(values);
    } catch (const SqliteError& error) {
        throw std::runtime_error("cannot save preferences to " + quotedPath(path_) + ": " +
                                 describeEnvironmentFailure(error, busyWait) +
                                 "; the file keeps its previous save");
    }
}

} // namespace eng
