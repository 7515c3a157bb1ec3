#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum class Hive { CurrentUser, LocalMachine };

enum class RegType : uint32_t { Sz = 1, Binary = 3, Dword = 4 };

struct RegValue {
    RegType type = RegType::Sz;
    std::string data; // raw bytes; a DWORD is 4 bytes little-endian

    static RegValue dword(uint32_t value);
    static RegValue sz(std::string text) { return {RegType::Sz, std::move(text)}; }
    static RegValue binary(std::string bytes) { return {RegType::Binary, std::move(bytes)}; }
    uint32_t asDword() const; // little-endian, missing bytes count as 0
};

struct NamedValue {
    std::string name;
    RegValue value;
};

// Raised when a hive's file cannot be opened or prepared.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the permission bits and ownership of a file let this user write it: the owner's,
// group's or others' write bit, whichever class the user falls in. Decided on the bits alone,
// so that a file nobody is meant to write stays unwritten by root too.
bool ModeAllowsWriting(mode_t mode, uid_t owner, gid_t group, uid_t user,
                       const std::vector<gid_t>& userGroups);

// One SQLite file holding one hive: keys by backslash-separated path, values by name, both
// compared without regard to case.
class HiveFile {
public:
    enum class Access { ReadWrite, ReadOnly };
    static constexpr int kDefaultBusyTimeoutMs = 15000;
    // Read-write creates the file (private) and its tables when missing; read-only opens an
    // existing file and refuses every write. `busyTimeoutMs`: how long a write waits for
    // another process's lock before it fails. Throws StoreError naming the file and the reason.
    explicit HiveFile(std::string path, Access access = Access::ReadWrite,
                      int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~HiveFile();
    HiveFile(const HiveFile&) = delete;
    HiveFile& operator=(const HiveFile&) = delete;

    const std::string& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    // Why the last write failed (SQLite's text), empty before any failure.
    std::string lastError();
    // Whether it failed only because another process held the file for too long.
    bool lastErrorWasBusy();
    bool keyExists(const std::string& key);
    bool createKey(const std::string& key);
    std::optional<RegValue> query(const std::string& key, const std::string& name);
    bool setValue(const std::string& key, const std::string& name, const RegValue& value);
    bool deleteValue(const std::string& key, const std::string& name);
    bool deleteKey(const std::string& key); // with everything below it
    std::vector<NamedValue> listValues(const std::string& key);
    std::vector<std::string> listSubkeys(const std::string& key);

    // Writes between beginBatch() and endBatch() share one transaction: one flush to disk for
    // all of them, durable when endBatch() returns. Batches nest; other processes wait meanwhile.
    // A write that fails leaves the others of its batch in place, unless the batch is
    // all-or-nothing: then any failure inside undoes every write of that batch.
    bool beginBatch(bool allOrNothing = false);
    bool endBatch();

private:
    bool writeTransaction(const char* what, const std::string& key,
                          const std::function<bool()>& body);
    bool exec(const char* sql);
    void reportError(const char* what, const std::string& key);

    void openReadOnly();
    bool schemaReady();
    bool createSchema();

    std::string path_;
    std::string lastError_;
    int lastErrorCode_ = 0;
    std::vector<std::string> batchKeys_; // names written in the open batch, for its report
    bool readOnly_ = false;
    struct StoredValue {
        RegType type;
        std::string data;
        std::string name; // in the letter case it was written with
    };
    std::optional<StoredValue> storedValue(const std::string& key, const std::string& name);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* valueQuery_ = nullptr; // the value read, kept prepared
    std::recursive_mutex mutex_;         // held for the whole of a batch
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    // One entry a nested batch: whether it is all-or-nothing, and whether the batches around
    // it had failed writes before it began.
    struct BatchFrame {
        bool allOrNothing;
        bool failedBefore;
    };
    std::vector<BatchFrame> batchFrames_;
};

// The settings store: the current user's hive and the machine hive.
class Registry {
public:
    struct Locations {
        std::string currentUserFile;
        std::string localMachineFile;
        bool localMachineReadOnly = false; // read it, never write it
        bool currentUserReadOnly = false;  // read the user's hive only (it must exist)
        // How long a write to the user's hive waits for another process's lock.
        int busyTimeoutMs = HiveFile::kDefaultBusyTimeoutMs;
    };
    // Where the program keeps its hives: $XDG_CONFIG_HOME/Nimbolt/user.db, and the machine
    // hive in the first $XDG_CONFIG_DIRS folder: read-only when the file is there but not ours
    // to write (the administrator's), else there when it can be made, else beside the user's.
    static Locations defaultLocations();

    explicit Registry(Locations locations); // opens the user's hive at once; throws StoreError
    const Locations& locations() const { return locations_; }

    bool keyExists(Hive hive, const std::string& key);
    bool createKey(Hive hive, const std::string& key);
    std::optional<RegValue> query(Hive hive, const std::string& key, const std::string& name);
    bool setValue(Hive hive, const std::string& key, const std::string& name,
                  const RegValue& value);
    bool deleteValue(Hive hive, const std::string& key, const std::string& name);
    bool deleteKey(Hive hive, const std::string& key);
    std::vector<NamedValue> listValues(Hive hive, const std::string& key);
    std::vector<std::string> listSubkeys(Hive hive, const std::string& key);
    // Why the last failed write to the hive failed, and whether only for another's lock.
    std::string lastError(Hive hive);
    bool lastErrorWasBusy(Hive hive);

    // Many writes to the user's hive as one durable step (see HiveFile::beginBatch).
    class Batch {
    public:
        enum class Mode { KeepWhatLanded, AllOrNothing };
        explicit Batch(Registry& registry, Mode mode = Mode::KeepWhatLanded);
        ~Batch();
        bool begun() const { return begun_; }
        // Commits now; false when any write of the batch is not on disk. Once only.
        bool end();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        HiveFile* file_;
        bool begun_;
    };

private:
    HiveFile* file(Hive hive); // nullptr when the machine hive cannot be opened

    Locations locations_;
    std::unique_ptr<HiveFile> user_;
    std::unique_ptr<HiveFile> machine_;
    bool machineFailed_ = false;
};

// "a\\b\\\\c\\" -> "a\\b\\c"; forward slashes count as separators too.
std::string NormalizeKeyPath(const std::string& key);

} // namespace platform
