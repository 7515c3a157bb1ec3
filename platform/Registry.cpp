#include "platform/Registry.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The last statement that failed on this thread: finalizing it clears the connection's own
// error, so the reason is kept here for the report.
struct FailedStep {
    int code = SQLITE_OK;
    std::string message;
};
thread_local FailedStep lastFailedStep;

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // A statement the hive keeps prepared: made ready for its next use, not finalized.
    explicit Statement(sqlite3_stmt* kept) : stmt_(kept), kept_(true) {}
    ~Statement() {
        if (!kept_) {
            sqlite3_finalize(stmt_);
        } else if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int index, const std::string& bytes) {
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    int step() {
        if (!stmt_)
            return SQLITE_ERROR;
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            lastFailedStep = {sqlite3_extended_errcode(sqlite3_db_handle(stmt_)),
                              sqlite3_errmsg(sqlite3_db_handle(stmt_))};
        return rc;
    }
    std::string text(int column) const {
        auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }
    int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool kept_ = false;
};

// Every ancestor of a key path, itself included: "a\b\c" -> "a", "a\b", "a\b\c".
std::vector<std::string> keyAndAncestors(const std::string& key) {
    std::vector<std::string> out;
    for (size_t pos = key.find('\\'); pos != std::string::npos; pos = key.find('\\', pos + 1))
        out.push_back(key.substr(0, pos));
    if (!key.empty())
        out.push_back(key);
    return out;
}

// LIKE pattern matching every key below `key`.
std::string descendantsPattern(const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '%' || c == '_' || c == '^')
            escaped += '^';
        escaped += c;
    }
    return escaped + "\\%";
}

// A file path as the path of an SQLite "file:" URI.
std::string uriPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::vector<gid_t> supplementaryGroups() {
    const int n = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(n, 0)));
    if (n > 0 && getgroups(n, groups.data()) < 0)
        groups.clear();
    return groups;
}

// Whether this process may write the existing file: by its bits and ownership, and by the
// system (a read-only file system says no even to root).
bool mayWriteFile(const std::string& path, const struct stat& st) {
    std::vector<gid_t> groups = supplementaryGroups();
    groups.push_back(getegid());
    return ModeAllowsWriting(st.st_mode, st.st_uid, st.st_gid, geteuid(), groups) &&
           access(path.c_str(), W_OK) == 0;
}

} // namespace

bool ModeAllowsWriting(mode_t mode, uid_t owner, gid_t group, uid_t user,
                       const std::vector<gid_t>& userGroups) {
    if (user == owner)
        return (mode & S_IWUSR) != 0;
    if (std::find(userGroups.begin(), userGroups.end(), group) != userGroups.end())
        return (mode & S_IWGRP) != 0;
    return (mode & S_IWOTH) != 0;
}

RegValue RegValue::dword(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return {RegType::Dword, bytes};
}

uint32_t RegValue::asDword() const {
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < data.size(); ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return value;
}

std::string NormalizeKeyPath(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '/')
            c = '\\';
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    if (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

HiveFile::HiveFile(std::string path, Access access, int busyTimeoutMs)
    : path_(std::move(path)), readOnly_(access == Access::ReadOnly) {
    if (readOnly_) {
        openReadOnly();
        return;
    }
    const std::string dir = DirName(path_);
    if (!MakeDirs(dir, 0700))
        throw StoreError("cannot open the settings file " + path_ + ": cannot make its folder " +
                         dir + ": " + std::strerror(errno));
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !mayWriteFile(path_, st))
        throw StoreError("cannot open the settings file " + path_ + ": the file is read-only");
    // Create the file ourselves so that it is private from the first byte; SQLite gives its
    // journal files the same permissions.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw StoreError("cannot open the settings file " + path_ + ": " + std::strerror(errno));
    ::close(fd);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the settings file " + path_ + ": " + reason);
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // WAL with full sync: a write is on disk when the call returns, readers never block.
    // A store that is ready already is only read here, so that opening it never waits on a
    // writer in another process.
    // The log of a store the program keeps open all day is folded into the file every 64 pages
    // and cut back to 256 KiB then: it would otherwise keep the size of its busiest hour.
    if (!exec("PRAGMA synchronous=FULL") || !exec("PRAGMA wal_autocheckpoint=64") ||
        !exec("PRAGMA journal_size_limit=262144") || (!schemaReady() && !createSchema())) {
        std::string reason = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the settings file " + path_ + ": " + reason);
    }
}

bool HiveFile::schemaReady() {
    Statement mode(db_, "PRAGMA journal_mode");
    if (mode.step() != SQLITE_ROW || mode.text(0) != "wal")
        return false;
    Statement tables(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                          "name IN ('keys', 'vals')");
    return tables.step() == SQLITE_ROW && tables.integer(0) == 2;
}

bool HiveFile::createSchema() {
    return exec("PRAGMA journal_mode=WAL") &&
           exec("CREATE TABLE IF NOT EXISTS keys(path TEXT PRIMARY KEY COLLATE NOCASE) "
                "WITHOUT ROWID") &&
           exec("CREATE TABLE IF NOT EXISTS vals(path TEXT NOT NULL COLLATE NOCASE, "
                "name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL, "
                "PRIMARY KEY(path, name)) WITHOUT ROWID");
}

HiveFile::~HiveFile() {
    sqlite3_finalize(valueQuery_);
    sqlite3_close(db_);
}

void HiveFile::openReadOnly() {
    // A database in WAL mode needs its shared-memory file even for reading; where that cannot
    // be made either, the file is read as one that does not change while it is open.
    std::string reason;
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
        const std::string uri = "file:" + uriPath(path_) + how;
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
        if (sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
                SQLITE_OK) {
            db_ = db;
            sqlite3_busy_timeout(db_, kDefaultBusyTimeoutMs);
            return;
        }
        reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
    }
    throw StoreError("cannot read the settings file " + path_ + ": " + reason);
}

bool HiveFile::exec(const char* sql) {
    // Schema setup may meet another process's lock before the busy handler applies to it.
    for (int attempt = 0; attempt < 200; ++attempt) {
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            return false;
        usleep(25000);
    }
    return false;
}

void HiveFile::reportError(const char* what, const std::string& key) {
    lastError_ = sqlite3_errmsg(db_);
    lastErrorCode_ = sqlite3_errcode(db_);
    if (lastErrorCode_ == SQLITE_OK && lastFailedStep.code != SQLITE_OK) {
        lastError_ = lastFailedStep.message;
        lastErrorCode_ = lastFailedStep.code & 0xff;
    }
    lastFailedStep = {};
    std::fprintf(stderr, "Nimbolt: cannot %s \"%s\" in %s: %s\n", what, key.c_str(), path_.c_str(),
                 lastError_.c_str());
}

bool HiveFile::lastErrorWasBusy() {
    std::lock_guard lock(mutex_);
    return lastErrorCode_ == SQLITE_BUSY || lastErrorCode_ == SQLITE_LOCKED;
}

std::string HiveFile::lastError() {
    std::lock_guard lock(mutex_);
    return readOnly_ && lastError_.empty() ? "the settings file is open for reading only"
                                           : lastError_;
}

bool HiveFile::writeTransaction(const char* what, const std::string& key,
                                const std::function<bool()>& body) {
    if (readOnly_)
        return false; // as a key the user may not set
    std::lock_guard lock(mutex_);
    if (batchDepth_ > 0) {
        // Inside a batch: the batch's transaction takes the write; a write that fails half-way
        // is undone on its own.
        batchKeys_.push_back(key);
        sqlite3_exec(db_, "SAVEPOINT one_write", nullptr, nullptr, nullptr);
        const bool ok = body();
        if (!ok) {
            reportError(what, key);
            sqlite3_exec(db_, "ROLLBACK TO one_write", nullptr, nullptr, nullptr);
            batchFailed_ = true;
        }
        sqlite3_exec(db_, "RELEASE one_write", nullptr, nullptr, nullptr);
        return ok;
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reportError(what, key);
        return false;
    }
    if (!body() || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reportError(what, key);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool HiveFile::beginBatch(bool allOrNothing) {
    if (readOnly_)
        return false;
    mutex_.lock();
    if (batchDepth_ > 0) {
        // A nested all-or-nothing batch undoes only its own writes, through a savepoint.
        if (allOrNothing &&
            sqlite3_exec(db_, "SAVEPOINT all_or_nothing", nullptr, nullptr, nullptr) != SQLITE_OK) {
            reportError("begin writing settings", "");
            mutex_.unlock();
            return false;
        }
        ++batchDepth_;
        batchFrames_.push_back({allOrNothing, batchFailed_});
        batchFailed_ = false;
        return true;
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reportError("begin writing settings", "");
        mutex_.unlock();
        return false;
    }
    batchDepth_ = 1;
    batchFailed_ = false;
    batchFrames_.assign(1, {allOrNothing, false});
    batchKeys_.clear();
    return true;
}

bool HiveFile::endBatch() {
    const BatchFrame frame = batchFrames_.back();
    batchFrames_.pop_back();
    const bool undo = frame.allOrNothing && batchFailed_;
    bool ok = !batchFailed_;
    if (--batchDepth_ == 0) {
        if (undo) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // A write that failed inside stays failed; the others are kept.
            std::string names;
            for (const std::string& key : batchKeys_)
                names += (names.empty() ? "" : "\", \"") + key;
            reportError("write settings", names);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            ok = false;
        }
    } else {
        if (frame.allOrNothing) {
            if (undo)
                sqlite3_exec(db_, "ROLLBACK TO all_or_nothing", nullptr, nullptr, nullptr);
            sqlite3_exec(db_, "RELEASE all_or_nothing", nullptr, nullptr, nullptr);
        }
        batchFailed_ = frame.failedBefore || batchFailed_;
    }
    mutex_.unlock();
    return ok;
}

bool HiveFile::keyExists(const std::string& rawKey) {
    std::string key = NormalizeKeyPath(rawKey);
    if (key.empty())
        return true; // the hive's root
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT 1 FROM keys WHERE path = ?");
    return st.bind(1, key).step() == SQLITE_ROW;
}

bool HiveFile::createKey(const std::string& rawKey) {
    std::string key = NormalizeKeyPath(rawKey);
    return writeTransaction("create key", key, [&] {
        for (const auto& k : keyAndAncestors(key)) {
            Statement st(db_, "INSERT OR IGNORE INTO keys(path) VALUES(?)");
            if (st.bind(1, k).step() != SQLITE_DONE)
                return false;
        }
        return true;
    });
}

std::optional<HiveFile::StoredValue> HiveFile::storedValue(const std::string& key,
                                                           const std::string& name) {
    // The program reads its settings often (every minute, every poll): the statement is
    // prepared once.
    if (!valueQuery_)
        sqlite3_prepare_v3(db_, "SELECT type, data, name FROM vals WHERE path = ? AND name = ?", -1,
                           SQLITE_PREPARE_PERSISTENT, &valueQuery_, nullptr);
    Statement st(valueQuery_);
    st.bind(1, key).bind(2, name);
    if (st.step() != SQLITE_ROW)
        return std::nullopt;
    return StoredValue{static_cast<RegType>(st.integer(0)), st.text(1), st.text(2)};
}

std::optional<RegValue> HiveFile::query(const std::string& rawKey, const std::string& name) {
    std::string key = NormalizeKeyPath(rawKey);
    std::lock_guard lock(mutex_);
    auto stored = storedValue(key, name);
    if (!stored)
        return std::nullopt;
    return RegValue{stored->type, std::move(stored->data)};
}

bool HiveFile::setValue(const std::string& rawKey, const std::string& name, const RegValue& value) {
    std::string key = NormalizeKeyPath(rawKey);
    // The program writes many values again unchanged (intervals after each reply, the shown
    // temperature): a value already stored as it is, under the same name, is on disk already,
    // and a write would only cost a synchronised transaction.
    if (!readOnly_) {
        std::lock_guard lock(mutex_);
        if (const auto stored = storedValue(key, name); stored && stored->type == value.type &&
                                                        stored->data == value.data &&
                                                        stored->name == name)
            return true;
    }
    return writeTransaction("write setting", key + "\\" + name, [&] {
        for (const auto& k : keyAndAncestors(key)) {
            Statement st(db_, "INSERT OR IGNORE INTO keys(path) VALUES(?)");
            if (st.bind(1, k).step() != SQLITE_DONE)
                return false;
        }
        // Delete first so that a name written in new letter case keeps one row.
        Statement del(db_, "DELETE FROM vals WHERE path = ? AND name = ?");
        if (del.bind(1, key).bind(2, name).step() != SQLITE_DONE)
            return false;
        Statement st(db_, "INSERT INTO vals(path, name, type, data) VALUES(?, ?, ?, ?)");
        st.bind(1, key).bind(2, name).bind(3, static_cast<int64_t>(value.type));
        st.bindBlob(4, value.data);
        return st.step() == SQLITE_DONE;
    });
}

bool HiveFile::deleteValue(const std::string& rawKey, const std::string& name) {
    std::string key = NormalizeKeyPath(rawKey);
    bool existed = false;
    bool ok = writeTransaction("delete setting", key + "\\" + name, [&] {
        Statement st(db_, "DELETE FROM vals WHERE path = ? AND name = ?");
        if (st.bind(1, key).bind(2, name).step() != SQLITE_DONE)
            return false;
        existed = sqlite3_changes(db_) > 0;
        return true;
    });
    return ok && existed;
}

bool HiveFile::deleteKey(const std::string& rawKey) {
    std::string key = NormalizeKeyPath(rawKey);
    if (key.empty())
        return false;
    bool existed = false;
    bool ok = writeTransaction("delete key", key, [&] {
        const std::string below = descendantsPattern(key);
        Statement v(db_, "DELETE FROM vals WHERE path = ? OR path LIKE ? ESCAPE '^'");
        if (v.bind(1, key).bind(2, below).step() != SQLITE_DONE)
            return false;
        Statement k(db_, "DELETE FROM keys WHERE path = ? OR path LIKE ? ESCAPE '^'");
        if (k.bind(1, key).bind(2, below).step() != SQLITE_DONE)
            return false;
        existed = sqlite3_changes(db_) > 0;
        return true;
    });
    return ok && existed;
}

std::vector<NamedValue> HiveFile::listValues(const std::string& rawKey) {
    std::string key = NormalizeKeyPath(rawKey);
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT name, type, data FROM vals WHERE path = ? ORDER BY name");
    st.bind(1, key);
    std::vector<NamedValue> out;
    while (st.step() == SQLITE_ROW)
        out.push_back({st.text(0), RegValue{static_cast<RegType>(st.integer(1)), st.text(2)}});
    return out;
}

std::vector<std::string> HiveFile::listSubkeys(const std::string& rawKey) {
    std::string key = NormalizeKeyPath(rawKey);
    std::lock_guard lock(mutex_);
    Statement st(db_, key.empty() ? "SELECT path FROM keys ORDER BY path"
                                  : "SELECT path FROM keys WHERE path LIKE ? ESCAPE '^' "
                                    "ORDER BY path");
    if (!key.empty())
        st.bind(1, descendantsPattern(key));
    std::vector<std::string> out;
    const size_t prefix = key.empty() ? 0 : key.size() + 1;
    while (st.step() == SQLITE_ROW) {
        std::string child = st.text(0).substr(prefix);
        if (child.find('\\') == std::string::npos)
            out.push_back(child);
    }
    return out;
}

Registry::Locations Registry::defaultLocations() {
    Locations out;
    out.currentUserFile = ConfigHome() + "/Nimbolt/user.db";
    const std::string machineDir = FirstConfigDir() + "/Nimbolt";
    const std::string machineFile = machineDir + "/machine.db";
    struct stat st {};
    if (stat(machineFile.c_str(), &st) == 0) {
        // The administrator's values are read even where this user may not change them.
        out.localMachineFile = machineFile;
        out.localMachineReadOnly = !mayWriteFile(machineFile, st);
        return out;
    }
    const bool writable = MakeDirs(machineDir, 0755) && access(machineDir.c_str(), W_OK) == 0;
    out.localMachineFile = writable ? machineFile : ConfigHome() + "/Nimbolt/machine.db";
    return out;
}

Registry::Registry(Locations locations) : locations_(std::move(locations)) {
    using Access = HiveFile::Access;
    user_ = std::make_unique<HiveFile>(locations_.currentUserFile,
                                       locations_.currentUserReadOnly ? Access::ReadOnly
                                                                      : Access::ReadWrite,
                                       locations_.busyTimeoutMs);
}

Registry::Batch::Batch(Registry& registry, Mode mode) : file_(registry.file(Hive::CurrentUser)) {
    begun_ = file_ && file_->beginBatch(mode == Mode::AllOrNothing);
}

Registry::Batch::~Batch() {
    end();
}

bool Registry::Batch::end() {
    if (!begun_)
        return false;
    begun_ = false;
    return file_->endBatch();
}

bool Registry::lastErrorWasBusy(Hive hive) {
    HiveFile* f = file(hive);
    return f && f->lastErrorWasBusy();
}

std::string Registry::lastError(Hive hive) {
    HiveFile* f = file(hive);
    return f ? f->lastError() : "the settings file cannot be opened";
}

HiveFile* Registry::file(Hive hive) {
    if (hive == Hive::CurrentUser)
        return user_.get();
    if (!machine_ && !machineFailed_) {
        using Access = HiveFile::Access;
        const Access wanted =
            locations_.localMachineReadOnly ? Access::ReadOnly : Access::ReadWrite;
        try {
            machine_ = std::make_unique<HiveFile>(locations_.localMachineFile, wanted);
        } catch (const StoreError& e) {
            // A file we may write in a folder we may not (no room for the journal): read it.
            try {
                if (wanted == Access::ReadWrite && FileExists(locations_.localMachineFile))
                    machine_ =
                        std::make_unique<HiveFile>(locations_.localMachineFile, Access::ReadOnly);
            } catch (const StoreError&) {
            }
            if (!machine_) {
                std::fprintf(stderr, "Nimbolt: %s\n", e.what());
                machineFailed_ = true;
            }
        }
    }
    return machine_.get();
}

bool Registry::keyExists(Hive hive, const std::string& key) {
    HiveFile* f = file(hive);
    return f && f->keyExists(key);
}
bool Registry::createKey(Hive hive, const std::string& key) {
    HiveFile* f = file(hive);
    return f && f->createKey(key);
}
std::optional<RegValue> Registry::query(Hive hive, const std::string& key,
                                        const std::string& name) {
    HiveFile* f = file(hive);
    return f ? f->query(key, name) : std::nullopt;
}
bool Registry::setValue(Hive hive, const std::string& key, const std::string& name,
                        const RegValue& value) {
    HiveFile* f = file(hive);
    return f && f->setValue(key, name, value);
}
bool Registry::deleteValue(Hive hive, const std::string& key, const std::string& name) {
    HiveFile* f = file(hive);
    return f && f->deleteValue(key, name);
}
bool Registry::deleteKey(Hive hive, const std::string& key) {
    HiveFile* f = file(hive);
    return f && f->deleteKey(key);
}
std::vector<NamedValue> Registry::listValues(Hive hive, const std::string& key) {
    HiveFile* f = file(hive);
    return f ? f->listValues(key) : std::vector<NamedValue>{};
}
std::vector<std::string> Registry::listSubkeys(Hive hive, const std::string& key) {
    HiveFile* f = file(hive);
    return f ? f->listSubkeys(key) : std::vector<std::string>{};
}

} // namespace platform
