#include "platform/units.hpp"

#include "platform/cleanup.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Read-ahead for sequential reading and the size of the write buffer: large
// enough that a result writer makes one system call per quarter megabyte.
constexpr std::size_t big_chunk = std::size_t{256} * 1024;
// Read-ahead after a direct-access jump: random reads of a few bytes each
// should not pull in a quarter megabyte every time.
constexpr std::size_t jump_chunk = 4096;
// Step of the backward search for a line end.
constexpr std::size_t back_chunk = 4096;

constexpr std::int64_t max_offset = std::numeric_limits<long>::max();

void put_u32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t get_u32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The identity of a file: its device and inode. Two names lead to one
// file, whatever their paths and links, exactly when their identities agree.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool valid = false;
    bool operator==(const FileId& o) const { return valid && o.valid && dev == o.dev && ino == o.ino; }
};

FileId id_of(const struct stat& st)
{
    return {st.st_dev, st.st_ino, true};
}

// The absolute form of name, as a path to unlink later even after the
// working directory changed; links in it are not resolved.
std::string absolute_of(const std::string& name)
{
    std::error_code ec;
    fs::path abs = fs::absolute(name, ec);
    return ec ? name : abs.string();
}

// A file name as the programs hold it, in a blank-padded text: trailing
// blanks are not part of the name.
std::string trim_name(std::string_view name)
{
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ') --n;
    return std::string(name.substr(0, n));
}

}  // namespace

// One connected file. The buffer holds, while reading, the bytes of the
// file from offset off on (len of them, cur already consumed), and while
// writing, len bytes still to be written at off. Reads and writes at the
// operating-system level go through an unbuffered FILE at explicit offsets.
struct Units::Connection {
    enum class Mode { idle, reading, writing };
    enum class Op { none, read, write };

    std::FILE* f = nullptr;
    std::string name;  // as given to open (the generated path of a scratch file)
    std::string path;  // the name as an absolute path, for deletion
    FileId id;         // the file itself
    Form form = Form::formatted;
    Access access = Access::sequential;
    std::size_t recl = 0;
    bool scratch = false;
    bool readable = true;
    bool writable = true;
    bool at_eof = false;  // a sequential read met the end of the file
    bool failed = false;  // a write was refused: the file misses records
    // A held output: f is an unnamed file; real is the output itself, kept
    // open as it is until release.
    bool held = false;
    bool created = false;  // the hold made the file
    bool fresh = false;
    int real = -1;
    int cleanup_slot = -1;  // on the signal-cleanup list

    Mode mode = Mode::idle;
    std::vector<std::uint8_t> buf;
    std::int64_t off = 0;  // in idle mode: the position
    std::size_t len = 0;
    std::size_t cur = 0;

    std::int64_t os_pos = -1;  // where the FILE stands, -1 when unknown
    Op last_op = Op::none;
    std::int64_t last_rec = -1;  // last direct record read, to tell a scan from a jump
    Units* table = nullptr;      // where a refused write is recorded, as unit
    int unit = 0;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection()
    {
        if (f) std::fclose(f);
        if (real >= 0) ::close(real);
        drop_cleanup(cleanup_slot);
    }

    std::int64_t pos() const
    {
        switch (mode) {
        case Mode::reading: return off + static_cast<std::int64_t>(cur);
        case Mode::writing: return off + static_cast<std::int64_t>(len);
        case Mode::idle: break;
        }
        return off;
    }

    // C streams need a positioning call between a read and a write, so a
    // change of direction seeks even when the offset is right already.
    Status raw_seek(std::int64_t o, Op op)
    {
        if (o > max_offset) return Status::io_error;
        if (os_pos != o || (last_op != op && last_op != Op::none)) {
            if (std::fseek(f, static_cast<long>(o), SEEK_SET) != 0) {
                os_pos = -1;
                return Status::io_error;
            }
            os_pos = o;
        }
        last_op = op;
        return Status::ok;
    }

    void refuse_write()
    {
        std::clearerr(f);
        os_pos = -1;
        failed = true;
        if (table) table->note_write_error(unit, name);
    }

    Status raw_write(std::int64_t o, const std::uint8_t* p, std::size_t n)
    {
        if (failed) return Status::io_error;
        if (n == 0) return Status::ok;
        if (Status st = raw_seek(o, Op::write); !ok(st)) {
            refuse_write();
            return st;
        }
        const std::size_t w = std::fwrite(p, 1, n, f);
        os_pos += static_cast<std::int64_t>(w);
        if (w != n) {
            refuse_write();
            return Status::io_error;
        }
        return Status::ok;
    }

    Status raw_read(std::int64_t o, std::uint8_t* p, std::size_t n, std::size_t& got)
    {
        got = 0;
        if (failed) return Status::io_error;
        if (Status st = raw_seek(o, Op::read); !ok(st)) return st;
        got = std::fread(p, 1, n, f);
        os_pos += static_cast<std::int64_t>(got);
        const bool failed = std::ferror(f) != 0;
        std::clearerr(f);  // also the end-of-file mark: the file may grow
        if (failed) {
            os_pos = -1;
            return Status::io_error;
        }
        return Status::ok;
    }

    Status file_size(std::int64_t& size)
    {
        last_op = Op::none;
        if (std::fseek(f, 0, SEEK_END) != 0) {
            os_pos = -1;
            return Status::io_error;
        }
        const long end = std::ftell(f);
        if (end < 0) {
            os_pos = -1;
            return Status::io_error;
        }
        os_pos = size = end;
        return Status::ok;
    }

    Status flush_pending()
    {
        if (mode != Mode::writing || len == 0) return Status::ok;
        Status st = raw_write(off, buf.data(), len);
        off += static_cast<std::int64_t>(len);
        len = 0;
        return st;
    }

    Status to_idle()
    {
        Status st = Status::ok;
        if (mode == Mode::writing)
            st = flush_pending();
        else if (mode == Mode::reading)
            off += static_cast<std::int64_t>(cur);
        len = cur = 0;
        mode = Mode::idle;
        return st;
    }

    // Moves to offset o, keeping the read-ahead when it covers o.
    Status seek(std::int64_t o)
    {
        if (mode == Mode::reading && o >= off && o <= off + static_cast<std::int64_t>(len)) {
            cur = static_cast<std::size_t>(o - off);
            return Status::ok;
        }
        Status st = to_idle();
        off = o;
        return st;
    }

    Status begin_read()
    {
        if (mode == Mode::reading) return Status::ok;
        Status st = to_idle();
        mode = Mode::reading;
        return st;
    }

    // Reads ahead until n unread bytes are at hand or the file ends; avail
    // is the number at hand.
    Status ensure(std::size_t n, std::size_t chunk, std::size_t& avail)
    {
        Status st = Status::ok;
        while (len - cur < n) {
            if (cur > 0) {
                std::memmove(buf.data(), buf.data() + cur, len - cur);
                off += static_cast<std::int64_t>(cur);
                len -= cur;
                cur = 0;
            }
            const std::size_t want = std::max(n - len, chunk);
            if (buf.size() < len + want) buf.resize(len + want);
            std::size_t got = 0;
            st = raw_read(off + static_cast<std::int64_t>(len), buf.data() + len, want, got);
            len += got;
            if (!ok(st) || got == 0) break;
        }
        avail = len - cur;
        return st;
    }

    // n bytes at offset o without moving the position; got is how many the
    // file holds there.
    Status peek(std::int64_t o, std::uint8_t* dst, std::size_t n, std::size_t& got)
    {
        if (mode == Mode::reading && o >= off &&
            o + static_cast<std::int64_t>(n) <= off + static_cast<std::int64_t>(len)) {
            std::memcpy(dst, buf.data() + (o - off), n);
            got = n;
            return Status::ok;
        }
        if (Status st = flush_pending(); !ok(st)) return st;
        return raw_read(o, dst, n, got);
    }

    Status begin_write()
    {
        if (mode == Mode::writing) return Status::ok;
        if (Status st = to_idle(); !ok(st)) return st;
        mode = Mode::writing;
        at_eof = false;
        if (access != Access::sequential) return Status::ok;
        // A sequential write makes its record the last of the file, and a
        // last line left without its line end gets one first, so that the
        // new record starts a line of its own.
        std::int64_t size = 0;
        if (Status st = file_size(size); !ok(st)) return st;
        if (off < size) {
            if (::ftruncate(::fileno(f), static_cast<off_t>(off)) != 0) return Status::io_error;
        } else if (form == Form::formatted && off > 0) {
            std::uint8_t last = 0;
            std::size_t got = 0;
            if (Status st = raw_read(off - 1, &last, 1, got); !ok(st)) return st;
            if (got == 1 && last != '\n') return append(reinterpret_cast<const std::uint8_t*>("\n"), 1);
        }
        return Status::ok;
    }

    Status append(const std::uint8_t* p, std::size_t n)
    {
        if (n == 0) return Status::ok;
        if (buf.size() < big_chunk) buf.resize(big_chunk);
        if (len + n <= buf.size()) {
            std::memcpy(buf.data() + len, p, n);
            len += n;
            return Status::ok;
        }
        if (Status st = flush_pending(); !ok(st)) return st;
        if (n >= buf.size()) {
            Status st = raw_write(off, p, n);
            off += static_cast<std::int64_t>(n);
            return st;
        }
        std::memcpy(buf.data(), p, n);
        len = n;
        return Status::ok;
    }

    Status append_fill(std::size_t n, std::uint8_t byte)
    {
        std::uint8_t block[256];
        std::memset(block, byte, sizeof block);
        while (n > 0) {
            const std::size_t k = std::min(n, sizeof block);
            if (Status st = append(block, k); !ok(st)) return st;
            n -= k;
        }
        return Status::ok;
    }
};

Units::Units() = default;

Units::~Units()
{
    close_all();
}

void Units::note_write_error(int unit, std::string_view file)
{
    if (!ok(write_error_.status)) return;
    write_error_.status = Status::io_error;
    write_error_.unit = unit;
    write_error_.file = std::string(file);
}

Units::Connection* Units::find(int unit) const
{
    if (last_conn_ && last_unit_ == unit) return last_conn_;
    auto it = units_.find(unit);
    if (it == units_.end()) return nullptr;
    last_unit_ = unit;
    last_conn_ = it->second.get();
    return last_conn_;
}

namespace {

// Makes a new file at name, which nothing may stand at (not even a
// dangling link).
std::FILE* create_new(const std::string& name)
{
    return std::fopen(name.c_str(), "w+bx");
}

// Status replace. A name that is a link to a regular file, or a file that
// has other names too, is removed and a new file made in its place, so that
// no user's file is emptied through it; so is anything under fresh. A link
// to a device or a pipe is written through. Otherwise the file is emptied
// in place, without following a link that may have appeared meanwhile.
std::FILE* open_replace(const std::string& name, bool fresh)
{
    struct stat at {};
    if (::lstat(name.c_str(), &at) == 0) {
        struct stat target {};
        const bool link = S_ISLNK(at.st_mode);
        const bool through = link && ::stat(name.c_str(), &target) == 0 && !S_ISREG(target.st_mode);
        const bool shared = S_ISREG(at.st_mode) && at.st_nlink > 1;
        if (fresh || (link && !through) || shared) {
            if (::unlink(name.c_str()) != 0) return nullptr;
            return create_new(name);
        }
        if (through) return std::fopen(name.c_str(), "w+b");
    }
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "w+b");
    if (!f) ::close(fd);
    return f;
}

// Opens an existing file without emptying it.
std::FILE* open_existing(const std::string& name, Action action, bool& writable)
{
    if (action == Action::read) return std::fopen(name.c_str(), "rb");
    std::FILE* f = std::fopen(name.c_str(), "r+b");
    if (!f && action == Action::readwrite) {
        f = std::fopen(name.c_str(), "rb");
        writable = false;
    }
    return f;
}

// Creates a scratch file of a name not in use in the temporary directory.
std::FILE* open_scratch(std::string& name)
{
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    if (ec) dir = ".";
    std::random_device rd;
    std::mt19937_64 gen((std::uint64_t(rd()) << 32) ^ rd());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char stem[40];
        std::snprintf(stem, sizeof stem, "scratch_%016llx.tmp",
                      static_cast<unsigned long long>(gen()));
        std::string path = (dir / stem).string();
        if (std::FILE* f = std::fopen(path.c_str(), "w+bx")) {
            name = std::move(path);
            return f;
        }
    }
    return nullptr;
}

// A held output: the file itself opened as it is (made when missing,
// never through a dangling link), without being emptied or read, and the
// unnamed file that takes the run's writes meanwhile. Non-blocking, so
// that a pipe without a reader does not stop the run here.
Status open_held(Units::Connection& c, const std::string& file, bool exists);

// Drops a held connection's files: the output keeps its bytes; one that the
// hold made (and that is still that empty file) is removed.
void discard_held(Units::Connection& c);

}  // namespace

Status Units::open(int unit, const OpenSpec& opts)
{
    const bool scratch = opts.status == FileStatus::scratch;
    const std::string file = scratch ? std::string() : trim_name(opts.file);
    if (!scratch && file.empty()) return Status::bad_request;
    if (opts.access == Access::direct && opts.recl == 0) return Status::bad_request;

    // What the name leads to (following links), and what stands at it.
    struct stat target {}, at {};
    const bool exists = !scratch && ::stat(file.c_str(), &target) == 0;
    const bool named = !scratch && ::lstat(file.c_str(), &at) == 0;
    const FileId id = exists ? id_of(target) : FileId{};
    if (Connection* c = find(unit)) {
        if (!scratch && !c->scratch && c->id == id) return Status::ok;
        return Status::already_open;
    }
    for (const auto& [u, c] : units_)
        if (c->id == id) return Status::already_open;

    auto c = std::make_unique<Connection>();
    c->table = this;
    c->unit = unit;
    c->form = opts.form;
    c->access = opts.access;
    c->recl = opts.recl;
    c->scratch = scratch;
    c->readable = opts.action != Action::write;
    c->writable = opts.action != Action::read;

    if (exists && S_ISDIR(target.st_mode)) return Status::io_error;
    if (opts.regular_only && exists && !S_ISREG(target.st_mode)) return Status::bad_request;

    if (opts.held && !scratch) {
        if (Status st = open_held(*c, file, exists); !ok(st)) return st;
        c->fresh = opts.fresh;
        c->name = file;
        c->path = absolute_of(file);
        struct stat own {};
        if (::fstat(c->real, &own) == 0) c->id = id_of(own);
        if (opts.regular_only && !S_ISREG(own.st_mode)) {
            discard_held(*c);
            return Status::bad_request;
        }
        // A file the hold made is not left behind by a stop before release.
        if (c->created) c->cleanup_slot = add_cleanup(c->path);
        c->os_pos = 0;
        last_conn_ = nullptr;
        units_[unit] = std::move(c);
        return Status::ok;
    }

    switch (opts.status) {
    case FileStatus::old_file:
        if (!exists) return Status::not_found;
        c->f = open_existing(file, opts.action, c->writable);
        break;
    case FileStatus::new_file:
        if (named) return Status::exists;
        c->f = create_new(file);
        if (!c->f && ::lstat(file.c_str(), &at) == 0) return Status::exists;
        break;
    case FileStatus::replace:
        c->f = open_replace(file, opts.fresh);
        break;
    case FileStatus::unknown:
        // A missing file is made new: never through a dangling link.
        c->f = exists ? open_existing(file, opts.action, c->writable) : create_new(file);
        break;
    case FileStatus::scratch:
        c->f = open_scratch(c->name);
        break;
    }
    if (!c->f) return Status::io_error;
    // All buffering is the connection's own.
    std::setvbuf(c->f, nullptr, _IONBF, 0);

    if (!scratch) c->name = file;
    c->path = absolute_of(c->name);
    if (scratch || opts.temporary) c->cleanup_slot = add_cleanup(c->path);
    struct stat own {};
    if (::fstat(::fileno(c->f), &own) == 0) c->id = id_of(own);
    if (opts.regular_only && !S_ISREG(own.st_mode)) return Status::bad_request;
    c->os_pos = 0;
    if (opts.position == Position::append) {
        std::int64_t size = 0;
        if (Status st = c->file_size(size); !ok(st)) return st;
        c->off = size;
    }
    last_conn_ = nullptr;
    units_[unit] = std::move(c);
    return Status::ok;
}

namespace {

Status open_held(Units::Connection& c, const std::string& file, bool exists)
{
    if (exists) {
        c.real = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (c.real < 0) c.real = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    } else {
        c.real = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
        c.created = c.real >= 0;
        // Made by another process since it was looked for (two runs of
        // one runstream): opened as it is.
        if (c.real < 0 && errno == EEXIST) return open_held(c, file, true);
    }
    if (c.real < 0) return Status::io_error;
    c.f = std::tmpfile();
    if (!c.f) {
        // No room in the temporary folder: the writes are kept in memory.
        const int fd = ::memfd_create("held output", MFD_CLOEXEC);
        if (fd >= 0 && !(c.f = ::fdopen(fd, "w+b"))) ::close(fd);
    }
    if (!c.f) {
        discard_held(c);
        return Status::io_error;
    }
    std::setvbuf(c.f, nullptr, _IONBF, 0);
    c.held = true;
    return Status::ok;
}

void discard_held(Units::Connection& c)
{
    if (c.f) std::fclose(c.f);
    c.f = nullptr;
    if (c.real >= 0) {
        struct stat own {}, at {};
        if (c.created && ::fstat(c.real, &own) == 0 && own.st_size == 0 &&
            ::lstat(c.name.c_str(), &at) == 0 && at.st_dev == own.st_dev && at.st_ino == own.st_ino)
            ::unlink(c.name.c_str());
        ::close(c.real);
    }
    c.real = -1;
    c.held = false;
}

}  // namespace

Status Units::release(int unit)
{
    Connection* c = find(unit);
    if (!c || !c->held) return Status::ok;
    Status st = c->to_idle();
    std::FILE* out = open_replace(c->name, c->fresh);
    if (!out) {
        note_write_error(unit, c->name);
        c->failed = true;
        return Status::io_error;
    }
    std::setvbuf(out, nullptr, _IONBF, 0);
    // The bytes written while held, copied over in the order written.
    std::uint8_t block[64 * 1024];
    bool copied = ok(st) && !c->failed && std::fseek(c->f, 0, SEEK_SET) == 0;
    while (copied) {
        const std::size_t n = std::fread(block, 1, sizeof block, c->f);
        if (n > 0 && std::fwrite(block, 1, n, out) != n) copied = false;
        if (n < sizeof block) {
            if (std::ferror(c->f)) copied = false;
            break;
        }
    }
    std::fclose(c->f);
    c->f = out;
    ::close(c->real);
    c->real = -1;
    c->held = false;
    c->created = false;
    drop_cleanup(c->cleanup_slot);
    c->cleanup_slot = -1;
    c->os_pos = -1;
    c->last_op = Connection::Op::none;
    struct stat own {};
    if (::fstat(::fileno(out), &own) == 0) c->id = id_of(own);
    if (!copied) {
        c->refuse_write();
        return Status::io_error;
    }
    return st;
}

Status Units::close_as_is(int unit)
{
    auto it = units_.find(unit);
    if (it == units_.end() || !it->second->held) return Status::bad_request;
    // The connection's own files are closed with it, and its slot on the
    // cleanup list given up: nothing is removed.
    units_.erase(it);
    last_conn_ = nullptr;
    return Status::ok;
}

bool Units::is_held(int unit) const
{
    const Connection* c = find(unit);
    return c && c->held;
}

bool Units::write_failed(int unit) const
{
    const Connection* c = find(unit);
    return c && c->failed;
}

Status Units::close(int unit, Disposition disp)
{
    auto it = units_.find(unit);
    if (it == units_.end()) return Status::ok;
    Connection& c = *it->second;
    if (c.held) {
        discard_held(c);
        units_.erase(it);
        last_conn_ = nullptr;
        return Status::ok;
    }
    Status st = c.to_idle();
    if (std::fclose(c.f) != 0) {
        note_write_error(unit, c.name);
        if (ok(st)) st = Status::io_error;
    }
    c.f = nullptr;
    // A file that misses records does not close as if it were whole.
    if (c.failed && ok(st)) st = Status::io_error;
    if (c.scratch || disp == Disposition::remove) {
        // Only while the name still stands for the connected file itself:
        // a link or another file put there meanwhile is left alone.
        struct stat at {};
        if (::lstat(c.path.c_str(), &at) == 0) {
            const bool own = id_of(at) == c.id && !S_ISLNK(at.st_mode);
            if ((!own || ::unlink(c.path.c_str()) != 0) && ok(st)) st = Status::io_error;
        }
    }
    units_.erase(it);
    last_conn_ = nullptr;
    return st;
}

void Units::close_all()
{
    // A close that fails records itself (note_write_error), and the run
    // reports that; a scratch file that will not go away loses nothing.
    while (!units_.empty())
        ignore(close(units_.begin()->first, Disposition::keep), "recorded on the table");
}

Status Units::rewind(int unit)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->access != Access::sequential) return Status::bad_request;
    c->at_eof = false;
    return c->seek(0);
}

namespace {

Status step_back(Units::Connection* c)
{
    if (c->at_eof) {
        // Only the end-of-file condition is undone: the position stays
        // after the last record.
        c->at_eof = false;
        return Status::ok;
    }
    if (c->mode == Units::Connection::Mode::writing) {
        if (Status st = c->to_idle(); !ok(st)) return st;
    }
    const std::int64_t p = c->pos();
    if (p == 0) return Status::ok;

    std::size_t got = 0;
    if (c->form == Form::unformatted) {
        // The trailing frame gives the length of the record before p.
        std::uint8_t frame[4];
        if (p < 8) return Status::io_error;
        if (Status st = c->peek(p - 4, frame, 4, got); !ok(st)) return st;
        if (got != 4) return Status::io_error;
        const std::int64_t n = static_cast<std::int32_t>(get_u32(frame));
        if (n < 0 || p < 8 + n) return Status::io_error;
        if (Status st = c->peek(p - 8 - n, frame, 4, got); !ok(st)) return st;
        if (got != 4 || static_cast<std::int32_t>(get_u32(frame)) != n) return Status::bad_value;
        return c->seek(p - 8 - n);
    }

    // The record before p ends with the '\n' at p - 1 (or, for a last line
    // without one, at p); it starts after the '\n' before that.
    std::uint8_t last = 0;
    if (Status st = c->peek(p - 1, &last, 1, got); !ok(st)) return st;
    if (got != 1) return Status::io_error;
    std::int64_t hi = last == '\n' ? p - 1 : p;
    std::uint8_t block[back_chunk];
    while (hi > 0) {
        std::int64_t lo = std::max<std::int64_t>(0, hi - static_cast<std::int64_t>(back_chunk));
        // Search the read-ahead first: a record just read is usually in it.
        if (c->mode == Units::Connection::Mode::reading && hi > c->off && lo < c->off) lo = c->off;
        const std::size_t n = static_cast<std::size_t>(hi - lo);
        if (Status st = c->peek(lo, block, n, got); !ok(st)) return st;
        if (got != n) return Status::io_error;
        for (std::size_t i = n; i-- > 0;)
            if (block[i] == '\n') return c->seek(lo + static_cast<std::int64_t>(i) + 1);
        hi = lo;
    }
    return c->seek(0);
}

}  // namespace

Status Units::backspace(int unit)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->access != Access::sequential) return Status::bad_request;
    const Status st = step_back(c);
    // A caller steps back over a record of a file it writes to write over
    // it or to read it again; when that fails, what it writes next lands in
    // the wrong place, so the file is taken as missing records.
    if (!ok(st) && c->writable && !c->failed) c->refuse_write();
    return st;
}

Status Units::flush(int unit)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    // The FILE is unbuffered: once the pending bytes are written, the
    // operating system has them.
    return c->flush_pending();
}

Status Units::flush_all()
{
    Status first = Status::ok;
    for (auto& [u, c] : units_) {
        const Status st = c->flush_pending();
        if (ok(first) && !ok(st)) first = st;
    }
    return first;
}

Inquiry Units::inquire_file(const std::string& name) const
{
    Inquiry q;
    const std::string path = trim_name(name);
    q.name = path;
    if (path.empty()) return q;
    struct stat st {};
    q.exists = ::stat(path.c_str(), &st) == 0;
    const FileId id = q.exists ? id_of(st) : FileId{};
    for (const auto& [u, c] : units_) {
        if (c->id == id) {
            q.opened = true;
            q.unit = u;
            q.name = c->name;
            break;
        }
    }
    return q;
}

Inquiry Units::inquire_unit(int unit) const
{
    Inquiry q;
    const Connection* c = find(unit);
    if (!c) return q;
    struct stat st {};
    q.exists = ::stat(c->path.c_str(), &st) == 0;
    q.opened = true;
    q.unit = unit;
    q.name = c->name;
    return q;
}

bool Units::is_open(int unit) const
{
    return find(unit) != nullptr;
}

Status Units::write_line(int unit, std::string_view record)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->form != Form::formatted || c->access != Access::sequential || !c->writable)
        return Status::bad_request;
    if (Status st = c->begin_write(); !ok(st)) return st;
    if (Status st = c->append(reinterpret_cast<const std::uint8_t*>(record.data()), record.size());
        !ok(st))
        return st;
    return c->append(reinterpret_cast<const std::uint8_t*>("\n"), 1);
}

Status Units::write_text(int unit, std::string_view records)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->form != Form::formatted || c->access != Access::sequential || !c->writable)
        return Status::bad_request;
    if (records.empty()) return Status::ok;
    if (Status st = c->begin_write(); !ok(st)) return st;
    if (Status st = c->append(reinterpret_cast<const std::uint8_t*>(records.data()), records.size());
        !ok(st))
        return st;
    if (records.back() != '\n') return c->append(reinterpret_cast<const std::uint8_t*>("\n"), 1);
    return Status::ok;
}

Status Units::read_line(int unit, std::string& record)
{
    return read_line(unit, record, std::string::npos);
}

Status Units::read_line(int unit, std::string& record, std::size_t keep)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->form != Form::formatted || c->access != Access::sequential || !c->readable)
        return Status::bad_request;
    if (c->at_eof) return Status::end_of_file;
    if (Status st = c->begin_read(); !ok(st)) return st;
    record.clear();
    std::size_t total = 0;  // bytes of the line so far, kept or not
    for (;;) {
        const std::size_t avail = c->len - c->cur;
        if (avail == 0) {
            std::size_t have = 0;
            if (Status st = c->ensure(1, big_chunk, have); !ok(st)) return st;
            if (have > 0) continue;
            if (total > 0) return Status::ok;  // a last line without its line end
            c->at_eof = true;
            return Status::end_of_file;
        }
        const char* b = reinterpret_cast<const char*>(c->buf.data()) + c->cur;
        const void* nl = std::memchr(b, '\n', avail);
        const std::size_t n = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - b) : avail;
        if (record.size() < keep) record.append(b, std::min(n, keep - record.size()));
        total += n;
        c->cur += nl ? n + 1 : n;
        if (nl) {
            // A carriage return before the line end is not part of the record.
            if (total == record.size() && total > 0 && record.back() == '\r') record.pop_back();
            return Status::ok;
        }
    }
}

Status Units::write_record(int unit, std::span<const std::uint8_t> bytes)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->form != Form::unformatted || c->access != Access::sequential || !c->writable)
        return Status::bad_request;
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return Status::bad_value;
    std::uint8_t frame[4];
    put_u32(frame, static_cast<std::uint32_t>(bytes.size()));
    if (Status st = c->begin_write(); !ok(st)) return st;
    if (Status st = c->append(frame, 4); !ok(st)) return st;
    if (Status st = c->append(bytes.data(), bytes.size()); !ok(st)) return st;
    return c->append(frame, 4);
}

Status Units::read_record(int unit, std::vector<std::uint8_t>& bytes)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->form != Form::unformatted || c->access != Access::sequential || !c->readable)
        return Status::bad_request;
    if (c->at_eof) return Status::end_of_file;
    if (Status st = c->begin_read(); !ok(st)) return st;
    std::size_t have = 0;
    if (Status st = c->ensure(4, big_chunk, have); !ok(st)) return st;
    if (have == 0) {
        c->at_eof = true;
        return Status::end_of_file;
    }
    if (have < 4) return Status::cut_short;
    const std::int32_t n = static_cast<std::int32_t>(get_u32(c->buf.data() + c->cur));
    if (n < 0) return Status::bad_value;
    const std::size_t whole = static_cast<std::size_t>(n) + 8;
    if (have < whole) {
        // Check a long record against the file before reading ahead that far,
        // so that a damaged frame cannot ask for gigabytes.
        std::int64_t size = 0;
        if (Status st = c->file_size(size); !ok(st)) return st;
        if (c->pos() + static_cast<std::int64_t>(whole) > size) return Status::cut_short;
        if (Status st = c->ensure(whole, big_chunk, have); !ok(st)) return st;
        if (have < whole) return Status::cut_short;
    }
    const std::uint8_t* p = c->buf.data() + c->cur;
    if (static_cast<std::int32_t>(get_u32(p + 4 + n)) != n) return Status::bad_value;
    bytes.assign(p + 4, p + 4 + n);
    c->cur += whole;
    return Status::ok;
}

namespace {

// Offset of record rec of length recl, or -1 when it is out of range.
std::int64_t record_offset(std::int64_t rec, std::size_t recl, std::size_t count)
{
    if (rec < 1 || recl == 0) return -1;
    const std::uint64_t r = static_cast<std::uint64_t>(rec - 1);
    const std::uint64_t limit = static_cast<std::uint64_t>(max_offset);
    if (count > limit / recl) return -1;
    const std::uint64_t span = std::uint64_t(count) * recl;
    if (r > (limit - span) / recl) return -1;
    return static_cast<std::int64_t>(r * recl);
}

}  // namespace

Status Units::write_direct(int unit, std::int64_t rec, std::span<const std::uint8_t> bytes)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->access != Access::direct || !c->writable) return Status::bad_request;
    if (bytes.size() > c->recl) return Status::bad_value;
    const std::int64_t o = record_offset(rec, c->recl, 1);
    if (o < 0) return Status::bad_value;
    // Records written in order go on filling the write buffer.
    if (c->mode != Connection::Mode::writing || c->pos() != o) {
        if (Status st = c->to_idle(); !ok(st)) return st;
        c->off = o;
        c->mode = Connection::Mode::writing;
    }
    if (Status st = c->append(bytes.data(), bytes.size()); !ok(st)) return st;
    const std::uint8_t pad = c->form == Form::formatted ? ' ' : 0;
    return c->append_fill(c->recl - bytes.size(), pad);
}

Status Units::read_direct(int unit, std::int64_t rec, std::vector<std::uint8_t>& bytes)
{
    return read_direct_records(unit, rec, 1, bytes);
}

Status Units::read_direct_records(int unit, std::int64_t rec, std::size_t count,
                                  std::vector<std::uint8_t>& bytes)
{
    Connection* c = find(unit);
    if (!c) return Status::not_open;
    if (c->access != Access::direct || !c->readable) return Status::bad_request;
    const std::int64_t o = record_offset(rec, c->recl, count);
    if (o < 0) return Status::bad_value;
    bytes.clear();
    if (count == 0) return Status::ok;
    const std::size_t n = c->recl * count;
    if (Status st = c->seek(o); !ok(st)) return st;
    if (Status st = c->begin_read(); !ok(st)) return st;
    // A read of the record after the last one is a scan and reads well
    // ahead; any other is a jump and reads a little.
    const std::size_t chunk = rec == c->last_rec + 1 ? big_chunk : jump_chunk;
    std::size_t have = 0;
    Status st = c->ensure(n, chunk, have);
    c->last_rec = rec + static_cast<std::int64_t>(count) - 1;
    if (!ok(st)) return st;
    if (have == 0) return Status::end_of_file;
    const std::size_t m = std::min(have, n);
    const std::uint8_t* p = c->buf.data() + c->cur;
    bytes.assign(p, p + m);
    c->cur += m;
    return Status::ok;
}

// Record contents.

RecordWriter& RecordWriter::i4(std::int32_t v)
{
    std::uint8_t b[4];
    put_u32(b, static_cast<std::uint32_t>(v));
    buf_.insert(buf_.end(), b, b + 4);
    return *this;
}

RecordWriter& RecordWriter::r4(float v)
{
    std::uint8_t b[4];
    put_u32(b, std::bit_cast<std::uint32_t>(v));
    buf_.insert(buf_.end(), b, b + 4);
    return *this;
}

RecordWriter& RecordWriter::r8(double v)
{
    const std::uint64_t u = std::bit_cast<std::uint64_t>(v);
    std::uint8_t b[8];
    put_u32(b, static_cast<std::uint32_t>(u));
    put_u32(b + 4, static_cast<std::uint32_t>(u >> 32));
    buf_.insert(buf_.end(), b, b + 8);
    return *this;
}

RecordWriter& RecordWriter::r8(std::span<const double> v)
{
    const std::size_t at = buf_.size();
    buf_.resize(at + 8 * v.size());
    std::uint8_t* p = buf_.data() + at;
    if constexpr (std::endian::native == std::endian::little) {
        if (!v.empty()) std::memcpy(p, v.data(), 8 * v.size());
    } else {
        for (const double d : v) {
            const std::uint64_t u = std::bit_cast<std::uint64_t>(d);
            put_u32(p, static_cast<std::uint32_t>(u));
            put_u32(p + 4, static_cast<std::uint32_t>(u >> 32));
            p += 8;
        }
    }
    return *this;
}

RecordWriter& RecordWriter::text(std::string_view s, std::size_t declared)
{
    const std::size_t n = std::min(s.size(), declared);
    buf_.insert(buf_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    buf_.insert(buf_.end(), declared - n, std::uint8_t(' '));
    return *this;
}

bool RecordReader::i4(std::int32_t& v)
{
    if (remaining() < 4) return false;
    v = static_cast<std::int32_t>(get_u32(buf_.data() + pos_));
    pos_ += 4;
    return true;
}

bool RecordReader::r4(float& v)
{
    if (remaining() < 4) return false;
    v = std::bit_cast<float>(get_u32(buf_.data() + pos_));
    pos_ += 4;
    return true;
}

bool RecordReader::r8(double& v)
{
    if (remaining() < 8) return false;
    const std::uint64_t u = std::uint64_t(get_u32(buf_.data() + pos_)) |
                            std::uint64_t(get_u32(buf_.data() + pos_ + 4)) << 32;
    v = std::bit_cast<double>(u);
    pos_ += 8;
    return true;
}

bool RecordReader::text(std::string& s, std::size_t declared)
{
    if (remaining() < declared) return false;
    s.assign(reinterpret_cast<const char*>(buf_.data() + pos_), declared);
    pos_ += declared;
    return true;
}

}  // namespace platform
