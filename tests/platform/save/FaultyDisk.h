// FaultyDisk: an SQLite file layer for store tests, installed as the default while it lives, that
// passes everything to the real one but can fail like a device does:
//
//   FaultyDisk disk;
//   disk.failWrites = SQLITE_FULL;   // every write, truncate and sync fails so; the -shm cannot grow
//   disk.failWrites = 0;             // room again
//
//   disk.CutPowerAfter(40);          // the 40th write or sync from now is the last the disk sees...
//   ...save until disk.PowerIsOut()...
//   SaveStore::Close();
//   disk.Reboot(seed);               // ...and the files hold what was synced before it, plus a random
//                                    // part of each file's later writes, as after a power cut
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace savetest {

class FaultyDisk {
public:
    int failWrites = 0; // an SQLite error code, or 0

    FaultyDisk() {
        Current() = this;
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "faulty";
        vfs.szOsFile = static_cast<int>(sizeof(File));
        vfs.xOpen = &Open;
        vfs.xDelete = &Delete;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs);
        Current() = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void CutPowerAfter(int operations) {
        left = operations;
        powerOut = false;
        files.clear();
    }
    bool PowerIsOut() const { return powerOut; }

    // Once every connection is closed: each file written since CutPowerAfter holds its synced bytes and
    // each later write or truncate with a chance of one half; the -shm (memory, never durable) is gone.
    void Reboot(unsigned seed) {
        for (auto& [path, f] : files) {
            std::string bytes = f.synced;
            for (const Op& op : f.pending) {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) & 1) continue;
                if (op.truncate) {
                    bytes.resize(op.offset);
                } else {
                    if (bytes.size() < op.offset + op.data.size()) bytes.resize(op.offset + op.data.size());
                    bytes.replace(op.offset, op.data.size(), op.data);
                }
            }
            if (f.deleted) continue;
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        }
        for (auto& [path, f] : files)
            std::filesystem::remove(path + "-shm");
        files.clear();
        left = -1;
        powerOut = false;
    }

private:
    struct Op {
        size_t offset;
        std::string data;
        bool truncate;
    };
    struct Tracked {
        std::string synced; // what a power cut keeps for certain
        std::vector<Op> pending;
        bool deleted = false;
    };
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        std::string path; // empty: not tracked (temporary files, the -shm)
    };

    static FaultyDisk*& Current() {
        static FaultyDisk* disk = nullptr;
        return disk;
    }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A write or sync: false once the power is out, and for the one that takes it out.
    bool Spend() {
        if (powerOut) return false;
        if (left < 0) return true;
        if (left-- > 0) return true;
        powerOut = true;
        return false;
    }
    Tracked* Track(const File& f) {
        if (left < 0 || f.path.empty()) return nullptr;
        auto [it, fresh] = files.try_emplace(f.path);
        if (fresh) it->second.synced = ReadAll(f.path);
        if (it->second.deleted) it->second = Tracked{}; // made again after its delete: it starts empty
        return &it->second;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyDisk& d = *Current();
        File* f = Of(file);
        std::memset(static_cast<void*>(f), 0, sizeof(File));
        f->real = static_cast<sqlite3_file*>(sqlite3_malloc(d.real->szOsFile));
        std::memset(f->real, 0, static_cast<size_t>(d.real->szOsFile));
        const int rc = d.real->xOpen(d.real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || !f->real->pMethods) {
            sqlite3_free(f->real);
            f->real = nullptr;
            return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
        }
        new (&f->path) std::string(
            name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) ? name : "");
        // Every method goes to the real file: the real layer's own methods expect its own file.
        d.methods = *f->real->pMethods;
        d.methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
            return Real(x)->pMethods->xFileSize(Real(x), size);
        };
        d.methods.xLock = [](sqlite3_file* x, int lock) { return Real(x)->pMethods->xLock(Real(x), lock); };
        d.methods.xUnlock = [](sqlite3_file* x, int lock) {
            return Real(x)->pMethods->xUnlock(Real(x), lock);
        };
        d.methods.xCheckReservedLock = [](sqlite3_file* x, int* out) {
            return Real(x)->pMethods->xCheckReservedLock(Real(x), out);
        };
        d.methods.xFileControl = [](sqlite3_file* x, int op, void* arg) {
            return Real(x)->pMethods->xFileControl(Real(x), op, arg);
        };
        d.methods.xSectorSize = [](sqlite3_file* x) { return Real(x)->pMethods->xSectorSize(Real(x)); };
        d.methods.xDeviceCharacteristics = [](sqlite3_file* x) {
            return Real(x)->pMethods->xDeviceCharacteristics(Real(x));
        };
        d.methods.xShmLock = [](sqlite3_file* x, int offset, int n, int flags) {
            return Real(x)->pMethods->xShmLock(Real(x), offset, n, flags);
        };
        d.methods.xShmBarrier = [](sqlite3_file* x) { Real(x)->pMethods->xShmBarrier(Real(x)); };
        d.methods.xShmUnmap = [](sqlite3_file* x, int del) {
            return Real(x)->pMethods->xShmUnmap(Real(x), del);
        };
        d.methods.iVersion = 2; // no memory-mapped reads: every read goes through xRead
        d.methods.xFetch = nullptr;
        d.methods.xUnfetch = nullptr;
        d.methods.xClose = &Close;
        d.methods.xRead = &Read;
        d.methods.xWrite = &Write;
        d.methods.xTruncate = &Truncate;
        d.methods.xSync = &Sync;
        d.methods.xShmMap = &ShmMap;
        f->base.pMethods = &d.methods;
        return SQLITE_OK;
    }
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        FaultyDisk& d = *Current();
        if (!d.Spend()) return SQLITE_IOERR_DELETE;
        if (d.left >= 0)
            if (auto it = d.files.find(name); it != d.files.end()) it->second.deleted = true;
        return d.real->xDelete(d.real, name, syncDir);
    }
    static int Close(sqlite3_file* file) {
        File* f = Of(file);
        const int rc = f->real->pMethods->xClose(f->real);
        sqlite3_free(f->real);
        f->path.~basic_string();
        return rc;
    }
    static int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
        File* f = Of(file);
        if (Current()->powerOut) return SQLITE_IOERR_READ;
        return f->real->pMethods->xRead(f->real, out, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        FaultyDisk& d = *Current();
        File* f = Of(file);
        if (d.failWrites) return d.failWrites;
        if (!d.Spend()) return SQLITE_IOERR_WRITE;
        if (Tracked* t = d.Track(*f))
            t->pending.push_back({static_cast<size_t>(offset),
                                  std::string(static_cast<const char*>(data), size_t(amount)), false});
        return f->real->pMethods->xWrite(f->real, data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        FaultyDisk& d = *Current();
        File* f = Of(file);
        if (d.failWrites) return d.failWrites;
        if (!d.Spend()) return SQLITE_IOERR_TRUNCATE;
        if (Tracked* t = d.Track(*f)) t->pending.push_back({static_cast<size_t>(size), {}, true});
        return f->real->pMethods->xTruncate(f->real, size);
    }
    static int Sync(sqlite3_file* file, int) {
        FaultyDisk& d = *Current();
        File* f = Of(file);
        if (d.failWrites) return SQLITE_IOERR_FSYNC;
        if (!d.Spend()) return SQLITE_IOERR_FSYNC;
        // Durability is what this layer models; the real disk need not wait for it.
        if (d.left < 0) return SQLITE_OK;
        if (Tracked* t = d.Track(*f)) {
            t->synced = ReadAll(f->path);
            t->pending.clear();
        }
        return SQLITE_OK;
    }
    // A full disk cannot grow the -shm either: that is where a full disk first shows when a store opens.
    static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        File* f = Of(file);
        if (Current()->failWrites && extend) return SQLITE_IOERR_SHMSIZE;
        return f->real->pMethods->xShmMap(f->real, region, size, extend, out);
    }

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    int left = -1; // writes and syncs until the power goes; -1: no cut coming
    bool powerOut = false;
    std::map<std::string, Tracked> files;
};

} // namespace savetest
