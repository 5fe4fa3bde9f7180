/*
 * Drives the unit table, which connects files to unit numbers, and checks the returned Status, the
 * records read back and the exact bytes on disk. The fixture gives a test its own directory and
 * table; opts() and direct() build the OpenSpec that open() takes, and later calls name only the
 * unit. Written records may wait in a buffer, so tests bring them to disk with flush, close,
 * close_all or the table's destruction before they look at the file. The groups go from connecting
 * and links through formatted and unformatted sequential records to direct access, and the last
 * test runs formatted statements through Io.
 */
#include "platform/units.hpp"
#include "platform/io.hpp"
#include "tests/common/files.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A directory of its own for each test, removed afterwards.
class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test_files::scratch_dir("platform"); }
    // The table u is a member of the fixture, so it is destroyed after this has run. Units that a
    // test leaves connected, such as 11 and 12 in OpenStatusRules, are closed when their files
    // have already been removed, which POSIX allows for open files.
    void TearDown() override
    {
        // The overload with an error code reports a failed removal in ec instead of throwing, and
        // the result is ignored, so clearing up does not turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Table-driven tests pass the unit number as n, so rows get files of their own: numbered("r",
    // 10, ".txt") gives r10.txt in the test directory. The stem is taken by value because it is
    // extended in place.
    std::string numbered(std::string stem, int n, const char* ext) const
    {
        stem += std::to_string(n);
        stem += ext;
        return path(stem);
    }


    // Fields not set here keep the defaults of OpenSpec; tests that need position, fresh or
    // regular_only set them on the result. An empty file name is meant for scratch files, and with
    // another status it is refused.
    static OpenSpec opts(const std::string& file, FileStatus status, Action action = Action::readwrite,
                         Form form = Form::formatted)
    {
        OpenSpec s;
        s.file = file;
        s.status = status;
        s.action = action;
        s.form = form;
        return s;
    }
    // Builds on opts() and adds the record length, in bytes. Note the differences from opts():
    // form comes before action in the parameter list, and the default form is unformatted instead
    // of formatted.
    static OpenSpec direct(const std::string& file, FileStatus status, std::size_t recl,
                           Form form = Form::unformatted, Action action = Action::readwrite)
    {
        OpenSpec s = opts(file, status, action, form);
        s.access = Access::direct;
        s.recl = recl;
        return s;
    }

    // Copies by range rather than from a C string, so zero bytes stay in the text and the length
    // is that of the record.
    static std::string bytes_text(const Bytes& b) { return std::string(b.begin(), b.end()); }

    fs::path dir_;
    Units u;
};

// ---- open, close, inquire ----

TEST_F(UnitsTest, OpenStatusRules)
{
    const std::string f = path("a.txt");

    // Status old must not create what it fails to find, so both the file and the connection are
    // checked after the refusal.
    EXPECT_EQ(u.open(10, opts(f, FileStatus::old_file)), Status::not_found);
    EXPECT_FALSE(fs::exists(f));
    EXPECT_FALSE(u.is_open(10));

    ASSERT_EQ(u.open(10, opts(f, FileStatus::new_file)), Status::ok);
    ASSERT_EQ(u.write_line(10, "first"), Status::ok);
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), "first\n");

    // The file now exists, so status new is refused. Reading the bytes again shows that the
    // refusal came without emptying the file.
    EXPECT_EQ(u.open(10, opts(f, FileStatus::new_file)), Status::exists);
    EXPECT_EQ(test_files::read_bytes(f), "first\n");

    // unknown keeps what is there; old likewise.
    ASSERT_EQ(u.open(10, opts(f, FileStatus::unknown)), Status::ok);
    std::string rec;
    EXPECT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "first");
    ASSERT_EQ(u.close(10), Status::ok);

    // replace empties an existing file, and creates a missing one.
    ASSERT_EQ(u.open(10, opts(f, FileStatus::replace)), Status::ok);
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_TRUE(fs::exists(f));
    EXPECT_EQ(fs::file_size(f), 0u);
    ASSERT_EQ(u.open(11, opts(path("fresh.txt"), FileStatus::replace)), Status::ok);
    EXPECT_TRUE(fs::exists(path("fresh.txt")));

    ASSERT_EQ(u.open(12, opts(path("made.txt"), FileStatus::unknown)), Status::ok);
    EXPECT_TRUE(fs::exists(path("made.txt")));

    // Four refusals with two different answers: a request that makes no sense in itself (no name
    // without scratch, record length 0 for direct access) is bad_request, while a name the system
    // cannot open as a file (a directory, a missing parent directory) is io_error. None of them
    // may leave unit 13 connected, which is also why the same number can serve for the four.
    EXPECT_EQ(u.open(13, opts("", FileStatus::unknown)), Status::bad_request);
    EXPECT_EQ(u.open(13, direct(path("d.bin"), FileStatus::unknown, 0)), Status::bad_request);
    EXPECT_EQ(u.open(13, opts(dir_.string(), FileStatus::old_file)), Status::io_error);
    EXPECT_EQ(u.open(13, opts(path("no/such/dir.txt"), FileStatus::replace)), Status::io_error);
    EXPECT_FALSE(u.is_open(13));
}

TEST_F(UnitsTest, NameWithTrailingBlanksIsTheTrimmedName)
{
    test_files::write_file(path("t.txt"), "x\n");
    // The blanks are dropped both when opening and when inquiring, and the name reported is the
    // trimmed one. Otherwise a name padded to a fixed width would count as a different file from
    // the same name without padding.
    ASSERT_EQ(u.open(10, opts(path("t.txt") + "    ", FileStatus::old_file)), Status::ok);
    EXPECT_EQ(u.inquire_unit(10).name, path("t.txt"));
    EXPECT_EQ(u.inquire_file(path("t.txt") + "  ").unit, 10);
}

TEST_F(UnitsTest, TwoFilesNeverShareOneUnitNorOneFileTwoUnits)
{
    const std::string a = path("a.txt");
    ASSERT_EQ(u.open(10, opts(a, FileStatus::replace)), Status::ok);
    ASSERT_EQ(u.write_line(10, "kept"), Status::ok);

    // The same file under another spelling is still the same file.
    fs::create_directories(dir_ / "sub");
    // The directory sub has to exist, since the system walks through it before going back up with
    // "..". The resulting text differs from a, so comparing names as strings would miss that both
    // lead to one file.
    const std::string a2 = (dir_ / "sub" / ".." / "." / "a.txt").string();
    EXPECT_EQ(u.open(11, opts(a, FileStatus::unknown)), Status::already_open);
    EXPECT_EQ(u.open(11, opts(a2, FileStatus::old_file)), Status::already_open);
    EXPECT_FALSE(u.is_open(11));

    // Another file on a connected unit.
    EXPECT_EQ(u.open(10, opts(path("b.txt"), FileStatus::replace)), Status::already_open);
    EXPECT_FALSE(fs::exists(path("b.txt")));
    EXPECT_EQ(u.open(10, opts("", FileStatus::scratch)), Status::already_open);

    // The same file on the same unit: nothing changes, not even the
    // position or the pending output.
    EXPECT_EQ(u.open(10, opts(a2, FileStatus::replace)), Status::ok);
    ASSERT_EQ(u.write_line(10, "more"), Status::ok);
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(a), "kept\nmore\n");
}

TEST_F(UnitsTest, CloseKeepsOrDeletesAndScratchFilesAlwaysGo)
{
    const std::string k = path("keep.txt"), d = path("delete.txt");
    ASSERT_EQ(u.open(10, opts(k, FileStatus::replace)), Status::ok);
    ASSERT_EQ(u.open(11, opts(d, FileStatus::replace)), Status::ok);
    ASSERT_EQ(u.write_line(11, "gone"), Status::ok);
    ASSERT_EQ(u.close(10, Disposition::keep), Status::ok);
    ASSERT_EQ(u.close(11, Disposition::remove), Status::ok);
    EXPECT_TRUE(fs::exists(k));
    EXPECT_FALSE(fs::exists(d));
    EXPECT_FALSE(u.is_open(11));

    // Closing a unit that is not connected is harmless.
    EXPECT_EQ(u.close(11), Status::ok);
    EXPECT_EQ(u.close(99, Disposition::remove), Status::ok);

    // A scratch file is opened without a name, and the table makes one up in the temporary
    // directory. Two are opened at once to show that the names do not collide.
    ASSERT_EQ(u.open(20, opts("", FileStatus::scratch)), Status::ok);
    ASSERT_EQ(u.open(21, opts("", FileStatus::scratch)), Status::ok);
    const std::string s1 = u.inquire_unit(20).name, s2 = u.inquire_unit(21).name;
    EXPECT_NE(s1, s2);
    // Compares the directories as files rather than as text, because the temporary directory may
    // be spelled in more than one way, for example with a slash at its end.
    EXPECT_TRUE(fs::equivalent(fs::path(s1).parent_path(), fs::temp_directory_path()));
    EXPECT_TRUE(fs::exists(s1));
    EXPECT_TRUE(u.inquire_unit(20).exists);
    ASSERT_EQ(u.write_line(20, "scratch data"), Status::ok);
    ASSERT_EQ(u.rewind(20), Status::ok);
    std::string rec;
    ASSERT_EQ(u.read_line(20, rec), Status::ok);
    EXPECT_EQ(rec, "scratch data");
    // Asking to keep a scratch file does not save it: the file goes at the close whatever the
    // disposition says.
    ASSERT_EQ(u.close(20, Disposition::keep), Status::ok);
    EXPECT_FALSE(fs::exists(s1));

    // At the end of a run: pending output written, scratch files deleted.
    const std::string e = path("end.txt");
    ASSERT_EQ(u.open(30, opts(e, FileStatus::replace)), Status::ok);
    ASSERT_EQ(u.write_line(30, "last words"), Status::ok);
    // Two units matter here: 21 still holds the second scratch file, which must vanish, and 30 has
    // a line that has been neither flushed nor closed, which must reach the disk.
    u.close_all();
    EXPECT_FALSE(fs::exists(s2));
    EXPECT_EQ(test_files::read_bytes(e), "last words\n");
    EXPECT_FALSE(u.is_open(30));
}

TEST_F(UnitsTest, DestroyingTheTableClosesEverything)
{
    const std::string e = path("end.txt");
    std::string scratch;
    {
        // The inner block ends the life of v without an explicit close, so the destructor alone
        // has to write the pending text and delete the scratch file. The scratch name is fetched
        // inside the block, while the unit that knows it is still connected.
        Units v;
        ASSERT_EQ(v.open(10, opts(e, FileStatus::replace)), Status::ok);
        ASSERT_EQ(v.write_text(10, "a\nb\n"), Status::ok);
        ASSERT_EQ(v.open(11, opts("", FileStatus::scratch)), Status::ok);
        scratch = v.inquire_unit(11).name;
    }
    EXPECT_EQ(test_files::read_bytes(e), "a\nb\n");
    EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(UnitsTest, InquireByNameAndByUnit)
{
    const std::string f = path("q.txt");
    Inquiry q = u.inquire_file(f);
    EXPECT_FALSE(q.exists);
    EXPECT_FALSE(q.opened);
    // Unit -1 stands for "not connected", both for a name that no unit holds and, further down,
    // for a unit number that is not in use.
    EXPECT_EQ(q.unit, -1);

    test_files::write_file(f, "");
    q = u.inquire_file(f);
    EXPECT_TRUE(q.exists);
    EXPECT_FALSE(q.opened);

    ASSERT_EQ(u.open(17, opts(f, FileStatus::old_file)), Status::ok);
    // The file is looked up under another spelling, yet the name in the answer is the one it was
    // opened with, f, not the one asked for.
    q = u.inquire_file((dir_ / "." / "q.txt").string());
    EXPECT_TRUE(q.exists);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.unit, 17);
    EXPECT_EQ(q.name, f);

    q = u.inquire_unit(17);
    EXPECT_TRUE(q.exists);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.unit, 17);
    EXPECT_EQ(q.name, f);

    q = u.inquire_unit(18);
    EXPECT_FALSE(q.opened);
    EXPECT_EQ(q.unit, -1);
    EXPECT_TRUE(q.name.empty());

    ASSERT_EQ(u.close(17), Status::ok);
    EXPECT_FALSE(u.inquire_file(f).opened);
    EXPECT_FALSE(u.inquire_unit(17).opened);
}

// ---- links ----

// A file is the same file under any of its names: another hard link or a
// symbolic link to a connected file is already open, whatever its path.
TEST_F(UnitsTest, EveryNameOfAConnectedFileIsAlreadyOpen)
{
    const std::string a = path("run.inp"), hard = path("hard.out"), soft = path("soft.out");
    test_files::write_file(a, "CO STARTING\n");
    fs::create_hard_link(a, hard);
    fs::create_symlink(a, soft);
    ASSERT_EQ(u.open(7, opts(a, FileStatus::old_file, Action::read)), Status::ok);
    // Two names with three statuses make six attempts on unit 8. Replace is the one that could do
    // harm: if the file were emptied before the check for an existing connection, the text
    // compared at the end would be gone.
    for (const std::string& name : {hard, soft}) {
        for (FileStatus st : {FileStatus::replace, FileStatus::unknown, FileStatus::old_file}) {
            EXPECT_EQ(u.open(8, opts(name, st, Action::write)), Status::already_open) << name;
            EXPECT_FALSE(u.is_open(8));
        }
        const Inquiry q = u.inquire_file(name);
        EXPECT_TRUE(q.opened) << name;
        EXPECT_EQ(q.unit, 7) << name;
        // On its own unit another name of the file changes nothing.
        EXPECT_EQ(u.open(7, opts(name, FileStatus::old_file, Action::read)), Status::ok);
    }
    u.close_all();
    EXPECT_EQ(test_files::read_bytes(a), "CO STARTING\n");
}

// Replacing a name never empties a user's file that the name links to: a
// symbolic link to a regular file, or a hard link, is taken away and a new
// file made in its place. A link to a device is written through. A
// temporary file (fresh) is always a new file of its own.
TEST_F(UnitsTest, ReplaceMakesANewFileInsteadOfWritingThroughALink)
{
    const std::string user = path("user.txt");
    test_files::write_file(user, "my data\n");
    fs::create_symlink(user, path("soft.out"));
    fs::create_hard_link(user, path("hard.out"));
    fs::create_symlink(path("nowhere/missing.txt"), path("dangling.out"));
    // A null device of the test's own, behind two links.
    const bool device = test_files::make_device(path("null"), 1, 3);
    if (device) {
        fs::create_symlink(path("null"), path("null.out"));
        fs::create_symlink(path("null"), path("null.tmp"));
    } else {
        std::cout << "[  NOTE    ] no device nodes may be made here: the device rows are skipped\n";
    }
    // The field fresh is copied into the OpenSpec, and link_after tells whether the name must
    // still be a symbolic link once the unit is closed. A hard link does not count as symbolic
    // before or after, so for hard.out the proof lies in the contents: the name holds the report
    // while user.txt keeps its own text.
    struct Case {
        const char* name;
        bool fresh;
        bool link_after;
        bool needs_device;
    } cases[] = {
        {"soft.out", false, false, false},
        {"hard.out", false, false, false},
        {"dangling.out", false, false, false},
        {"null.out", false, true, true},
        {"null.tmp", true, false, true},
    };
    int unit = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_device && !device) continue;
        OpenSpec o = opts(path(c.name), FileStatus::replace, Action::write);
        o.fresh = c.fresh;
        ASSERT_EQ(u.open(unit, o), Status::ok);
        ASSERT_EQ(u.write_line(unit, "report"), Status::ok);
        ASSERT_EQ(u.close(unit), Status::ok);
        EXPECT_EQ(fs::is_symlink(path(c.name)), c.link_after);
        // A name that is no longer a link must now be a file holding the report. For null.out the
        // link stays and the line went to the null device, so there is nothing to read back.
        if (!c.link_after) {
            EXPECT_EQ(test_files::read_bytes(path(c.name)), "report\n");
        }
        ++unit;
    }
    // Checked after the loop, so it covers both the symbolic and the hard link to this file. The
    // line after it shows that replacing the dangling link did not create the directory it points
    // into.
    EXPECT_EQ(test_files::read_bytes(user), "my data\n");
    EXPECT_FALSE(fs::exists(path("nowhere")));

    // status new and unknown do not create a file through a dangling link.
    fs::create_symlink(path("nowhere/other.txt"), path("dangling3.out"));
    // The link leads nowhere, but the name itself is taken, and that is enough for status new to
    // answer exists. For unknown the test asks only that the open fails, without fixing which
    // error it gives.
    EXPECT_EQ(u.open(21, opts(path("dangling3.out"), FileStatus::new_file)), Status::exists);
    EXPECT_NE(u.open(21, opts(path("dangling3.out"), FileStatus::unknown)), Status::ok);
    EXPECT_FALSE(fs::exists(path("nowhere")));
}

// Deleting on close removes the name that was opened, never the file a
// link leads to; a name that no longer leads to the connected file is left
// alone and the close says so.
TEST_F(UnitsTest, CloseWithDeletionRemovesOnlyTheConnectedFile)
{
    const std::string user = path("user.txt");
    test_files::write_file(user, "my data\n");
    fs::create_symlink(user, path("ERRMSG.TMP"));
    OpenSpec o = opts(path("ERRMSG.TMP"), FileStatus::replace);
    // With fresh set, the link at this name is replaced by a new file, so the message goes there
    // and not into user.txt. The deletion then concerns that new file.
    o.fresh = true;
    ASSERT_EQ(u.open(10, o), Status::ok);
    ASSERT_EQ(u.write_line(10, "message"), Status::ok);
    ASSERT_EQ(u.close(10, Disposition::remove), Status::ok);
    // The status of the name itself is asked for, without following links. A plain existence check
    // would follow a link left behind and miss it if its target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("ERRMSG.TMP"))));
    EXPECT_EQ(test_files::read_bytes(user), "my data\n");

    // The name was taken over by a link while the file was connected.
    ASSERT_EQ(u.open(11, o), Status::ok);
    // Swaps the name for a link to user.txt while unit 11 still holds the file opened under it.
    // The close must notice that the name now leads to a different file: deleting would take away
    // a link the unit did not make, so it returns io_error and leaves the name in place.
    fs::remove(path("ERRMSG.TMP"));
    fs::create_symlink(user, path("ERRMSG.TMP"));
    EXPECT_EQ(u.close(11, Disposition::remove), Status::io_error);
    EXPECT_TRUE(fs::is_symlink(path("ERRMSG.TMP")));
    EXPECT_EQ(test_files::read_bytes(user), "my data\n");
}

// Files read more than once (a runstream and its INCLUDED files) must be
// regular files: a device, a pipe or a directory is refused before it is
// opened, so that a pipe without a writer cannot block the open.
TEST_F(UnitsTest, RegularOnlyRefusesDevicesAndPipes)
{
    ASSERT_TRUE(test_files::make_fifo(path("pipe")));
    test_files::write_file(path("real.inp"), "x\n");
    test_files::write_file(path("other.inp"), "y\n");
    // The link leads to other.inp and not to real.inp on purpose. Successful rows stay connected,
    // so a link to real.inp would be refused as already open and would say nothing about
    // regular_only.
    fs::create_symlink(path("other.inp"), path("link.inp"));
    fs::create_symlink("/dev/zero", path("zero.inp"));
    // Devices and pipes give bad_request and a directory gives io_error. Links are judged by what
    // they lead to: zero.inp is refused because its target is a device, while link.inp is accepted
    // because its target is a regular file.
    struct Case {
        std::string name;
        Status want;
    } cases[] = {
        {"/dev/zero", Status::bad_request},     {path("pipe"), Status::bad_request},
        {path("zero.inp"), Status::bad_request}, {dir_.string(), Status::io_error},
        {path("real.inp"), Status::ok},          {path("link.inp"), Status::ok},
    };
    int unit = 10;
    for (const Case& c : cases) {
        OpenSpec o = opts(c.name, FileStatus::old_file, Action::read);
        o.regular_only = true;
        EXPECT_EQ(u.open(unit, o), c.want) << c.name;
        EXPECT_EQ(u.is_open(unit), c.want == Status::ok) << c.name;
        ++unit;
    }
}

TEST_F(UnitsTest, ConnectionAllowsOnlyItsOwnKindOfTransfer)
{
    test_files::write_file(path("in.txt"), "x\n");
    // Four connections that differ in one property or more: 1 is formatted and read only, 2 is
    // formatted and write only, 3 is unformatted sequential for both directions, and 4 is direct
    // with records of 4 bytes. The calls below ask a unit for something its connection rules out
    // and must get bad_request.
    ASSERT_EQ(u.open(1, opts(path("in.txt"), FileStatus::old_file, Action::read)), Status::ok);
    ASSERT_EQ(u.open(2, opts(path("out.txt"), FileStatus::replace, Action::write)), Status::ok);
    ASSERT_EQ(u.open(3, opts(path("u.bin"), FileStatus::replace, Action::readwrite, Form::unformatted)),
              Status::ok);
    ASSERT_EQ(u.open(4, direct(path("d.bin"), FileStatus::replace, 4)), Status::ok);

    std::string rec;
    Bytes b;
    const Bytes two = {1, 2};
    EXPECT_EQ(u.write_line(1, "no"), Status::bad_request);
    EXPECT_EQ(u.write_text(1, "no\n"), Status::bad_request);
    EXPECT_EQ(u.read_line(2, rec), Status::bad_request);
    EXPECT_EQ(u.read_line(3, rec), Status::bad_request);
    EXPECT_EQ(u.write_line(3, "no"), Status::bad_request);
    EXPECT_EQ(u.read_record(1, b), Status::bad_request);
    EXPECT_EQ(u.write_record(2, two), Status::bad_request);
    EXPECT_EQ(u.read_line(4, rec), Status::bad_request);
    EXPECT_EQ(u.write_record(4, two), Status::bad_request);
    EXPECT_EQ(u.write_direct(3, 1, two), Status::bad_request);
    EXPECT_EQ(u.read_direct(1, 1, b), Status::bad_request);
    EXPECT_EQ(u.rewind(4), Status::bad_request);
    EXPECT_EQ(u.backspace(4), Status::bad_request);

    // Unit 9 was not opened, and that has its own answer, not_open, so a caller can tell a missing
    // connection from a wrong kind of request.
    EXPECT_EQ(u.read_line(9, rec), Status::not_open);
    EXPECT_EQ(u.write_line(9, "x"), Status::not_open);
    EXPECT_EQ(u.read_direct(9, 1, b), Status::not_open);
    EXPECT_EQ(u.rewind(9), Status::not_open);
    EXPECT_EQ(u.backspace(9), Status::not_open);
    EXPECT_EQ(u.flush(9), Status::not_open);

    // The refused calls left the files alone.
    EXPECT_EQ(u.read_line(1, rec), Status::ok);
    EXPECT_EQ(rec, "x");
    u.close_all();
    EXPECT_EQ(test_files::read_bytes(path("in.txt")), "x\n");
    EXPECT_EQ(test_files::read_bytes(path("out.txt")), "");
}

// ---- formatted sequential ----

TEST_F(UnitsTest, ReadLineRecords)
{
    // Each row gives the raw file and the records it must yield. A line end closes a record, so
    // "\n" is one empty record while an empty file has none, and a last line without its end still
    // counts. A carriage return is dropped just before a line end and kept elsewhere.
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> records;
    } cases[] = {
        {"empty file", "", {}},
        {"one empty line", "\n", {""}},
        {"line ends", "a\nbb\n\nccc\n", {"a", "bb", "", "ccc"}},
        {"last line without its end", "a\nlast", {"a", "last"}},
        {"carriage returns", "a\r\n\r\nb c \r\nz", {"a", "", "b c ", "z"}},
        {"carriage return not before a line end stays", "a\rb\n", {"a\rb"}},
        {"blanks are kept", "  x  \n", {"  x  "}},
    };
    int unit = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string f = numbered("r", unit, ".txt");
        test_files::write_file(f, c.file);
        ASSERT_EQ(u.open(unit, opts(f, FileStatus::old_file, Action::read)), Status::ok);
        std::string rec;
        for (const std::string& want : c.records) {
            ASSERT_EQ(u.read_line(unit, rec), Status::ok);
            EXPECT_EQ(rec, want);
        }
        // The end is asked for twice: a further read at the end of the file must report it again,
        // not fail in another way or return a stale record.
        EXPECT_EQ(u.read_line(unit, rec), Status::end_of_file);
        EXPECT_EQ(u.read_line(unit, rec), Status::end_of_file);
        ++unit;
    }
}

// A record cut to what its reader keeps: the rest of a long line is passed
// over, however long it is, and a carriage return before the line end
// goes only when the whole line was kept.
TEST_F(UnitsTest, ReadLineKeepsAtMostTheRecordLength)
{
    const std::string f = path("long.inp");
    // The lengths sit around the limit of 512. The line of 512 z fills it, and its carriage return
    // is passed over with the line end. The line of 511 w has 512 characters before the line end,
    // but the last is the carriage return, so 511 remain. "abc" with 600 y is cut to "abc" and 509
    // y.
    test_files::write_file(f, "short\r\n" + std::string(3000000, 'x') + "\n" + std::string(512, 'z') + "\r\n" +
               std::string(511, 'w') + "\r\n" + "abc" + std::string(600, 'y') + "\r\n" + "tail");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::old_file, Action::read)), Status::ok);
    const std::vector<std::string> want = {"short", std::string(512, 'x'), std::string(512, 'z'),
                                           std::string(511, 'w'), "abc" + std::string(509, 'y'),
                                           "tail"};
    std::string rec;
    for (const std::string& w : want) {
        ASSERT_EQ(u.read_line(10, rec, 512), Status::ok);
        EXPECT_EQ(rec, w);
    }
    EXPECT_EQ(u.read_line(10, rec, 512), Status::end_of_file);
    // Backspace and a second pass see the same records.
    ASSERT_EQ(u.rewind(10), Status::ok);
    ASSERT_EQ(u.read_line(10, rec, 512), Status::ok);
    ASSERT_EQ(u.read_line(10, rec, 512), Status::ok);
    // The third read must give the z record, which proves that the second one passed over the
    // whole long line and did not leave its rest to be read as a further record.
    ASSERT_EQ(u.read_line(10, rec, 512), Status::ok);
    EXPECT_EQ(rec, std::string(512, 'z'));
    ASSERT_EQ(u.backspace(10), Status::ok);
    // The limit belongs to the call, not to the connection: the same record that gave 512
    // characters now gives four.
    ASSERT_EQ(u.read_line(10, rec, 4), Status::ok);
    EXPECT_EQ(rec, "zzzz");
}

TEST_F(UnitsTest, LinesLongerThanAnyBufferAndManyRecordsRoundTrip)
{
    // Records of varied length, some far beyond a quarter megabyte, written
    // by both calls and read back one by one.
    std::vector<std::string> recs;
    std::string expected;
    for (int i = 0; i < 200000; ++i) {
        // The i % 37 extra characters vary the length, so record ends fall at irregular places in
        // the buffers. The long records come at i = 3, 50003, 100003 and 150003, filled with d, f,
        // h and j, so one cannot be mistaken for another.
        std::string r = std::to_string(i * 7919) + std::string(static_cast<std::size_t>(i % 37), 'x');
        if (i % 50000 == 3) r = std::string(700000, static_cast<char>('a' + i % 26));
        recs.push_back(r);
        expected += r + "\n";
    }
    const std::string f = path("many.txt");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::replace)), Status::ok);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        // The two calls take turns, and both get long records: 3 and 150003 are divisible by 3 and
        // go through write_line, while 50003 and 100003 go through write_text. The results must be
        // the same as if one call had written everything.
        if (i % 3 == 0)
            ASSERT_EQ(u.write_line(10, recs[i]), Status::ok);
        else
            ASSERT_EQ(u.write_text(10, recs[i] + "\n"), Status::ok);
    }
    ASSERT_EQ(u.close(10), Status::ok);
    ASSERT_EQ(test_files::read_bytes(f), expected);

    ASSERT_EQ(u.open(10, opts(f, FileStatus::old_file, Action::read)), Status::ok);
    std::string rec;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        // ASSERT stops at the first wrong record and prints its index; with EXPECT one slip in
        // position could produce a failure for each of the many records after it.
        ASSERT_EQ(u.read_line(10, rec), Status::ok) << i;
        ASSERT_EQ(rec, recs[i]) << i;
    }
    EXPECT_EQ(u.read_line(10, rec), Status::end_of_file);
}

TEST_F(UnitsTest, WriteTextHoldsSeveralRecordsAndEndsAnUnendedOne)
{
    const std::string f = path("t.txt");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::replace, Action::write)), Status::ok);
    // The first text holds three records, the last of them empty. An empty text adds nothing,
    // whereas write_line with an empty string adds an empty record. The "d" without a line end is
    // given one, so the next record does not run on from it.
    ASSERT_EQ(u.write_text(10, "a\nb\n\n"), Status::ok);
    ASSERT_EQ(u.write_text(10, ""), Status::ok);
    ASSERT_EQ(u.write_text(10, "c\nd"), Status::ok);
    ASSERT_EQ(u.write_line(10, ""), Status::ok);
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), "a\nb\n\nc\nd\n\n");
}

TEST_F(UnitsTest, ReadToEndBackspaceThenWriteAppends)
{
    // With and without a line end after the last record: the new record
    // comes after it, on a line of its own.
    for (const std::string start : {"one\ntwo\n", "one\ntwo"}) {
        SCOPED_TRACE(start);
        const std::string f = path("log.txt");
        test_files::write_file(f, start);
        ASSERT_EQ(u.open(10, opts(f, FileStatus::old_file)), Status::ok);
        std::string rec;
        ASSERT_EQ(u.read_line(10, rec), Status::ok);
        ASSERT_EQ(u.read_line(10, rec), Status::ok);
        EXPECT_EQ(rec, "two");
        // This read meets the end of the file, and the backspace after it takes back just that,
        // leaving the position behind "two". The write therefore drops no record. In the second
        // round "two" has no line end, and one must be supplied before "three" follows.
        ASSERT_EQ(u.read_line(10, rec), Status::end_of_file);
        ASSERT_EQ(u.backspace(10), Status::ok);
        ASSERT_EQ(u.write_line(10, "three"), Status::ok);
        ASSERT_EQ(u.write_text(10, "four\n"), Status::ok);
        ASSERT_EQ(u.close(10), Status::ok);
        EXPECT_EQ(test_files::read_bytes(f), "one\ntwo\nthree\nfour\n");
    }
}

TEST_F(UnitsTest, BackspaceOverFormattedRecords)
{
    const std::string f = path("b.txt");
    test_files::write_file(f, "first\r\n\nthird\nlast");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::old_file)), Status::ok);
    std::string rec;

    EXPECT_EQ(u.backspace(10), Status::ok);  // at the start: nothing happens
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "first");
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "first");

    // These three reads pass the empty record, "third" and "last", which leaves the position at
    // the very end of the file.
    ASSERT_EQ(u.read_line(10, rec), Status::ok);  // the empty one
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "last");
    ASSERT_EQ(u.backspace(10), Status::ok);  // over a last line without its end
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "last");

    // From behind "last", three steps go back over "last", "third" and the empty record, so the
    // empty one is read next. The following three go over the empty record and "first", and the
    // last of them finds nothing left to step over.
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "");
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.backspace(10), Status::ok);  // past the start: stays there
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "first");

    // After end of file the first backspace undoes only the end of file.
    while (u.read_line(10, rec) == Status::ok) {}
    ASSERT_EQ(u.backspace(10), Status::ok);
    EXPECT_EQ(u.read_line(10, rec), Status::end_of_file);
    // The read before this met the end again, so one step takes that back and the second goes over
    // "last", which is then read once more.
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "last");
}

// A step back that fails leaves the next write in the wrong place: on a
// unit open for writing it is a refused write (the file misses records and
// the run fails); on a unit that is only read the caller has the status.
TEST_F(UnitsTest, AFailedStepBackOnAWrittenUnitIsARefusedWrite)
{
    const std::string f = path("frames.bin");
    // Twelve bytes whose trailing frame gives a record longer than the file.
    test_files::write_file(f, "0123456789ab");
    for (const Action action : {Action::read, Action::readwrite}) {
        SCOPED_TRACE(action == Action::read ? "read" : "readwrite");
        // A new table for each action, because a table keeps its first write error: one left from
        // an earlier round would spoil the check of unit 0, which is what first_write_error gives
        // when there is none.
        Units units;
        OpenSpec spec = opts(f, FileStatus::old_file, action, Form::unformatted);
        // Appending puts the position at the end of the file, so the backspace has a trailing
        // frame before it to look at. At the start it would do nothing and succeed.
        spec.position = Position::append;
        ASSERT_EQ(units.open(10, spec), Status::ok);
        EXPECT_NE(units.backspace(10), Status::ok);
        const bool writes = action == Action::readwrite;
        EXPECT_EQ(units.write_failed(10), writes);
        EXPECT_EQ(units.first_write_error().unit, writes ? 10 : 0);
        // The close repeats the failure on the unit open for writing, although no record was
        // written. On the read-only unit the failed step is not a write error, and the close is
        // ok.
        EXPECT_EQ(units.close(10) == Status::ok, !writes);
    }
    EXPECT_EQ(test_files::read_bytes(f), "0123456789ab");
}

TEST_F(UnitsTest, BackspaceFindsTheRecordStartBeyondTheReadAhead)
{
    // A record of 20000 characters: its start lies far before the block the
    // backward search looks at first.
    const std::string big(20000, 'q');
    const std::string f = path("big.txt");
    test_files::write_file(f, "a\n" + big + "\nb\n");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::old_file)), Status::ok);
    std::string rec;
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    // The first step goes back over "b" and the second over the long record, whose start is at
    // byte 2 of the file, 20000 characters before its line end.
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, big);
}

TEST_F(UnitsTest, SequentialWriteMakesItsRecordTheLast)
{
    const std::string f = path("w.txt");
    test_files::write_file(f, "a\nb\nc\n");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::old_file)), Status::ok);
    std::string rec;
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    ASSERT_EQ(u.backspace(10), Status::ok);
    // A write in the middle cuts the file off behind the new record, as sequential files have no
    // way to replace one record and keep those after it.
    ASSERT_EQ(u.write_line(10, "X"), Status::ok);  // rewrites b, drops c
    ASSERT_EQ(u.flush(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), "a\nX\n");

    // Reading again after a write, on the same connection.
    ASSERT_EQ(u.rewind(10), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "a");
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "X");
    EXPECT_EQ(u.read_line(10, rec), Status::end_of_file);

    // A write straight after rewind starts the file afresh.
    ASSERT_EQ(u.rewind(10), Status::ok);
    ASSERT_EQ(u.write_line(10, "only"), Status::ok);
    // The backspace comes straight after a write, with the record possibly still in the buffer. It
    // must count that record as written and step back over it, so that the read finds "only".
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.read_line(10, rec), Status::ok);
    EXPECT_EQ(rec, "only");
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), "only\n");

    // Opening an existing file and writing replaces its records.
    ASSERT_EQ(u.open(10, opts(f, FileStatus::old_file, Action::write)), Status::ok);
    ASSERT_EQ(u.write_line(10, "new"), Status::ok);
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), "new\n");
}

TEST_F(UnitsTest, PositionAppendWritesAfterTheLastRecord)
{
    // Three endings of the old file: with no content no stray line end may come before "b"; after
    // "a\n" the record follows directly; after "a" the missing line end is added first, so the
    // last two rows end up alike.
    for (const std::string start : {"", "a\n", "a"}) {
        SCOPED_TRACE(start);
        const std::string f = path("app.txt");
        test_files::write_file(f, start);
        OpenSpec s = opts(f, FileStatus::old_file, Action::write);
        s.position = Position::append;
        ASSERT_EQ(u.open(10, s), Status::ok);
        ASSERT_EQ(u.write_line(10, "b"), Status::ok);
        ASSERT_EQ(u.close(10), Status::ok);
        EXPECT_EQ(test_files::read_bytes(f), start.empty() ? "b\n" : "a\nb\n");
    }
}

TEST_F(UnitsTest, FlushMakesOutputVisibleBeforeClose)
{
    const std::string f = path("f.txt");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::replace, Action::write)), Status::ok);
    ASSERT_EQ(u.write_line(10, "hello"), Status::ok);
    ASSERT_EQ(u.flush(10), Status::ok);
    // The unit is still connected here, so the text can have come to the disk through the flush
    // alone.
    EXPECT_EQ(test_files::read_bytes(f), "hello\n");
}

TEST_F(UnitsTest, TheFirstRefusedWriteIsKept)
{
    // A full device of the test's own.
    if (!test_files::make_device(path("full"))) GTEST_SKIP() << "no device nodes may be made here";
    // Status ok in first_write_error means that no write has failed yet. The successful flush on
    // unit 10 below must not count as an entry.
    EXPECT_EQ(u.first_write_error().status, Status::ok);
    ASSERT_EQ(u.open(10, opts(path("ok.txt"), FileStatus::replace, Action::write)), Status::ok);
    ASSERT_EQ(u.write_line(10, "fine"), Status::ok);
    ASSERT_EQ(u.flush(10), Status::ok);
    // Buffered records fail when they reach the device: at the flush, or
    // at the close that writes them.
    ASSERT_EQ(u.open(11, opts(path("full"), FileStatus::replace, Action::write)), Status::ok);
    // The write itself is ok because the line only goes into the buffer. A caller that checks
    // nothing but its writes would miss the loss, which is why the table remembers it.
    ASSERT_EQ(u.write_line(11, "lost"), Status::ok);
    EXPECT_EQ(u.flush(11), Status::io_error);
    EXPECT_EQ(u.first_write_error().status, Status::io_error);
    EXPECT_EQ(u.first_write_error().unit, 11);
    EXPECT_EQ(u.first_write_error().file, (dir_ / "full").string());
    // A later failure does not replace the first one.
    ASSERT_EQ(u.write_line(11, "lost too"), Status::ok);
    EXPECT_EQ(u.close(11), Status::io_error);
    u.note_write_error(6, "standard output");
    EXPECT_EQ(u.first_write_error().unit, 11);
    EXPECT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(u.first_write_error().unit, 11);
}

// ---- unformatted sequential ----

TEST(RecordWriterTest, RealsInOnePieceAreTheRealsInTurn)
{
    // The values include -0.0, which compares equal to 0.0 as a number, so the test compares bytes
    // to catch a lost sign.
    const std::vector<double> v = {-2.0, 1.0e-300, 0.1, -0.0};
    RecordWriter each, piece;
    each.i4(7);
    piece.i4(7);
    for (const double d : v) each.r8(d);
    // The empty span must add nothing. The size is then 4 bytes for the integer and 4 times 8 for
    // the reals, 36 in total.
    piece.r8(std::span<const double>(v)).r8(std::span<const double>());
    EXPECT_TRUE(std::ranges::equal(each.bytes(), piece.bytes()));
    EXPECT_EQ(piece.bytes().size(), 36u);
}

TEST_F(UnitsTest, UnformattedRecordsAreFramedByTheirLength)
{
    RecordWriter w;
    // The number given to text() is the width of the field: "AB" in 4 is filled up with blanks,
    // and "XYZW" in 3 loses its last character.
    w.i4(1).r4(1.0f).r8(-2.0).text("AB", 4).i4(-2).text("XYZW", 3);
    const std::string f = path("u.bin");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::replace, Action::write, Form::unformatted)), Status::ok);
    ASSERT_EQ(u.write_record(10, w.bytes()), Status::ok);
    ASSERT_EQ(u.write_record(10, {}), Status::ok);
    ASSERT_EQ(u.close(10), Status::ok);

    // 4 + 4 + 8 + 4 + 4 + 3 = 27 bytes of data; 1.0f is 3F800000, -2.0 is
    // C000000000000000, both little-endian; then the empty record.
    const std::string expected(
        "\x1b\0\0\0"
        "\x01\0\0\0"
        "\0\0\x80\x3f"
        "\0\0\0\0\0\0\0\xc0"
        "AB  "
        "\xfe\xff\xff\xff"
        "XYZ"
        "\x1b\0\0\0"
        "\0\0\0\0\0\0\0\0",
        43);
    EXPECT_EQ(test_files::read_bytes(f), expected);

    ASSERT_EQ(u.open(10, opts(f, FileStatus::old_file, Action::read, Form::unformatted)), Status::ok);
    Bytes b;
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    RecordReader r(b);
    std::int32_t i = 0, j = 0;
    float x = 0;
    double y = 0;
    std::string s, t;
    // The record carries no types, so the fields must be read in the order and with the widths
    // they were written. The chain stops at the first field that does not fit.
    ASSERT_TRUE(r.i4(i) && r.r4(x) && r.r8(y) && r.text(s, 4) && r.i4(j) && r.text(t, 3));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, -2.0);
    EXPECT_EQ(s, "AB  ");
    EXPECT_EQ(j, -2);
    EXPECT_EQ(t, "XYZ");
    EXPECT_EQ(r.remaining(), 0u);
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    // An empty record is read successfully and gives no bytes; only the read after it reports the
    // end of the file. A caller must therefore go by the status and not by an empty result.
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(u.read_record(10, b), Status::end_of_file);
}

TEST_F(UnitsTest, RecordReaderStopsAtTheEndOfTheRecord)
{
    // Seven bytes: the first four are the integer 1, and three remain. Reads of 4 or 8 bytes must
    // then fail without changing their variable and without using up the rest, so that a text of 3
    // can still be read at the end.
    const Bytes b = {1, 0, 0, 0, 9, 9, 9};
    RecordReader r(b);
    std::int32_t i = 0;
    double d = 5.0;
    float f = 5.0f;
    std::string s = "keep";
    ASSERT_TRUE(r.i4(i));
    EXPECT_EQ(r.remaining(), 3u);
    EXPECT_FALSE(r.i4(i));
    EXPECT_FALSE(r.r4(f));
    EXPECT_FALSE(r.r8(d));
    EXPECT_FALSE(r.text(s, 4));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(s, "keep");
    EXPECT_TRUE(r.text(s, 3));
    EXPECT_EQ(s, "\x09\x09\x09");
}

TEST_F(UnitsTest, BackspaceOverUnformattedRecordsAndAppendAfterEnd)
{
    const std::string f = path("b.bin");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::replace, Action::readwrite, Form::unformatted)),
              Status::ok);
    const Bytes r1 = {1}, r2 = {2, 2, 2, 2, 2}, r3 = {};
    ASSERT_EQ(u.write_record(10, r1), Status::ok);
    ASSERT_EQ(u.write_record(10, r2), Status::ok);
    ASSERT_EQ(u.write_record(10, r3), Status::ok);
    // Straight after a write, backspace steps over the record written.
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.backspace(10), Status::ok);
    Bytes b;
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    EXPECT_EQ(b, r2);

    ASSERT_EQ(u.rewind(10), Status::ok);
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    EXPECT_EQ(b, r1);
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    EXPECT_EQ(b, r1);

    // Reading up to the end and stepping back once leaves the position behind r3, so r4 is added
    // and nothing is lost. The sizes with frames are 9, 13, 8 and 10 bytes, together the 40
    // compared below.
    while (u.read_record(10, b) == Status::ok) {}
    ASSERT_EQ(u.backspace(10), Status::ok);
    const Bytes r4 = {4, 4};
    ASSERT_EQ(u.write_record(10, r4), Status::ok);
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), std::string("\x01\0\0\0\x01\x01\0\0\0"
                                  "\x05\0\0\0\x02\x02\x02\x02\x02\x05\0\0\0"
                                  "\0\0\0\0\0\0\0\0"
                                  "\x02\0\0\0\x04\x04\x02\0\0\0",
                                  40));
}

TEST_F(UnitsTest, UnformattedRecordLongerThanTheBuffers)
{
    Bytes big(600000);
    // As 31 is odd, the pattern runs through the 256 byte values before it repeats, so a piece of
    // the record that is missing or in the wrong place is likely to show.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const Bytes small = {42};
    const std::string f = path("big.bin");
    ASSERT_EQ(u.open(10, opts(f, FileStatus::replace, Action::readwrite, Form::unformatted)),
              Status::ok);
    ASSERT_EQ(u.write_record(10, small), Status::ok);
    ASSERT_EQ(u.write_record(10, big), Status::ok);
    ASSERT_EQ(u.write_record(10, small), Status::ok);
    ASSERT_EQ(u.rewind(10), Status::ok);
    Bytes b;
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    EXPECT_EQ(b, big);
    ASSERT_EQ(u.backspace(10), Status::ok);
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    EXPECT_EQ(b, big);
    ASSERT_EQ(u.read_record(10, b), Status::ok);
    EXPECT_EQ(b, small);
    EXPECT_EQ(u.read_record(10, b), Status::end_of_file);
    ASSERT_EQ(u.close(10), Status::ok);
    // Three records with two frames of 4 bytes make 24, the two small ones add 2, and the long one
    // 600000. The first record takes 4 + 1 + 4 = 9 bytes, so the leading frame of the long one
    // starts at offset 9.
    EXPECT_EQ(fs::file_size(f), 3 * 8 + 2 + big.size());
    // 600000 = 0x000927C0 in the frames around the long record.
    EXPECT_EQ(test_files::read_bytes(f).substr(9, 4), std::string("\xc0\x27\x09\x00", 4));
}

TEST_F(UnitsTest, DamagedUnformattedFramesAreReported)
{
    // Two kinds of damage are kept apart: bad_value for frames that contradict themselves and
    // cut_short for a file that ends too early. The last row announces 0x70000000 bytes, about 1.9
    // billion, with three present. The strings are built with their lengths because they contain
    // zeros.
    struct Case {
        const char* what;
        std::string file;
        Status read;
    } cases[] = {
        {"frames disagree", std::string("\x02\0\0\0ab\x03\0\0\0", 10), Status::bad_value},
        {"negative length", std::string("\xff\xff\xff\xff", 4), Status::bad_value},
        {"cut inside the leading frame", std::string("\x02\0", 2), Status::cut_short},
        {"cut inside the data", std::string("\x08\0\0\0abc", 7), Status::cut_short},
        {"length far beyond the file", std::string("\0\0\0\x70xyz", 7), Status::cut_short},
    };
    int unit = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string f = numbered("d", unit, ".bin");
        test_files::write_file(f, c.file);
        ASSERT_EQ(u.open(unit, opts(f, FileStatus::old_file, Action::read, Form::unformatted)),
                  Status::ok);
        Bytes b;
        EXPECT_EQ(u.read_record(unit, b), c.read);
        ++unit;
    }

    // Backspace from the end of a file whose last trailing frame is wrong.
    struct Back {
        const char* what;
        std::string file;
        Status back;
    } backs[] = {
        {"leading frame differs", std::string("\x01\0\0\0ab\x02\0\0\0", 10), Status::bad_value},
        {"length beyond the start", std::string("\x02\0\0\0ab\x64\0\0\0", 10), Status::io_error},
        {"shorter than two frames", std::string("\0\0\0", 3), Status::io_error},
    };
    // The unit number runs on from the loop above, whose five units, 10 to 14, are still
    // connected, so these three take 15 to 17.
    for (const Back& c : backs) {
        SCOPED_TRACE(c.what);
        const std::string f = numbered("back", unit, ".bin");
        test_files::write_file(f, c.file);
        OpenSpec s = opts(f, FileStatus::old_file, Action::read, Form::unformatted);
        s.position = Position::append;
        ASSERT_EQ(u.open(unit, s), Status::ok);
        EXPECT_EQ(u.backspace(unit), c.back);
        ++unit;
    }
}

// ---- direct access ----

TEST_F(UnitsTest, DirectUnformattedRecordsByNumber)
{
    const std::string f = path("d.bin");
    ASSERT_EQ(u.open(10, direct(f, FileStatus::replace, 8)), Status::ok);
    // Note the round brackets of longer: they make nine bytes of value 1, one more than the record
    // length of 8, where braces would make two bytes.
    const Bytes full = {1, 2, 3, 4, 5, 6, 7, 8}, shorter = {9, 9, 9}, longer(9, 1);
    // Record n starts at byte (n - 1) * 8, so record 3 goes to byte 16 of an empty file. Record 2
    // then lies inside the file without having been written and reads as zeros, while record 4
    // would start at byte 24, the end of the file.
    ASSERT_EQ(u.write_direct(10, 3, full), Status::ok);
    ASSERT_EQ(u.write_direct(10, 1, shorter), Status::ok);
    // Data longer than the record is refused, not cut, since the surplus would belong to the next
    // record. Numbers count from 1, so 0 and -1 are refused as well.
    EXPECT_EQ(u.write_direct(10, 2, longer), Status::bad_value);
    EXPECT_EQ(u.write_direct(10, 0, full), Status::bad_value);
    EXPECT_EQ(u.write_direct(10, -1, full), Status::bad_value);

    // Records written are readable on the same connection at once.
    Bytes b;
    ASSERT_EQ(u.read_direct(10, 3, b), Status::ok);
    EXPECT_EQ(b, full);
    ASSERT_EQ(u.read_direct(10, 1, b), Status::ok);
    EXPECT_EQ(b, (Bytes{9, 9, 9, 0, 0, 0, 0, 0}));
    ASSERT_EQ(u.read_direct(10, 2, b), Status::ok);  // inside the file, never written
    EXPECT_EQ(b, Bytes(8, 0));
    EXPECT_EQ(u.read_direct(10, 4, b), Status::end_of_file);
    EXPECT_EQ(u.read_direct(10, 1000, b), Status::end_of_file);
    EXPECT_EQ(u.read_direct(10, 0, b), Status::bad_value);

    // Rewriting a record in the middle leaves its neighbours, and a read
    // after it sees the new record, not what was read before.
    ASSERT_EQ(u.write_direct(10, 2, Bytes{0xff}), Status::ok);
    ASSERT_EQ(u.read_direct(10, 2, b), Status::ok);
    EXPECT_EQ(b, (Bytes{0xff, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), std::string("\x09\x09\x09\0\0\0\0\0"
                                  "\xff\0\0\0\0\0\0\0"
                                  "\x01\x02\x03\x04\x05\x06\x07\x08",
                                  24));

    // Reopened as it is, for reading only.
    ASSERT_EQ(u.open(11, direct(f, FileStatus::old_file, 8, Form::unformatted, Action::read)),
              Status::ok);
    ASSERT_EQ(u.read_direct(11, 3, b), Status::ok);
    EXPECT_EQ(b, full);
    EXPECT_EQ(u.write_direct(11, 1, full), Status::bad_request);
    ASSERT_EQ(u.close(11), Status::ok);

    // unknown on an existing direct file keeps its records.
    ASSERT_EQ(u.open(12, direct(f, FileStatus::unknown, 8)), Status::ok);
    // Record 4 extends the file from 24 to 32 bytes, and the first bytes still hold what was
    // written to record 1 earlier.
    ASSERT_EQ(u.write_direct(12, 4, full), Status::ok);
    ASSERT_EQ(u.close(12), Status::ok);
    EXPECT_EQ(fs::file_size(f), 32u);
    EXPECT_EQ(test_files::read_bytes(f).substr(0, 3), "\x09\x09\x09");
}

TEST_F(UnitsTest, DirectFormattedRecordsArePaddedWithBlanks)
{
    const std::string f = path("d.txt");
    ASSERT_EQ(u.open(10, direct(f, FileStatus::replace, 5, Form::formatted)), Status::ok);
    ASSERT_EQ(u.write_direct(10, 1, Bytes{'h', 'e', 'l', 'l', 'o'}), Status::ok);
    // Short data is filled with blanks here, where the unformatted form uses zeros. Direct records
    // have no line ends between them, so the file is three times 5 characters and the empty record
    // appears as five blanks.
    ASSERT_EQ(u.write_direct(10, 2, Bytes{'a', 'b'}), Status::ok);
    ASSERT_EQ(u.write_direct(10, 3, Bytes{}), Status::ok);
    Bytes b;
    ASSERT_EQ(u.read_direct(10, 2, b), Status::ok);
    EXPECT_EQ(bytes_text(b), "ab   ");
    ASSERT_EQ(u.close(10), Status::ok);
    EXPECT_EQ(test_files::read_bytes(f), "helloab        ");
}

TEST_F(UnitsTest, DirectLastRecordCutShortByTheEndOfTheFile)
{
    // A text file of 1024-character records read as one continuous record:
    // the last record holds what is left.
    std::string text(2 * 1024 + 100, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 23);
    const std::string f = path("dem.txt");
    test_files::write_file(f, text);
    ASSERT_EQ(u.open(10, direct(f, FileStatus::old_file, 1024, Form::formatted, Action::read)),
              Status::ok);
    Bytes b;
    ASSERT_EQ(u.read_direct(10, 2, b), Status::ok);
    EXPECT_EQ(bytes_text(b), text.substr(1024, 1024));
    ASSERT_EQ(u.read_direct(10, 3, b), Status::ok);
    EXPECT_EQ(bytes_text(b), text.substr(2048));
    EXPECT_EQ(u.read_direct(10, 4, b), Status::end_of_file);
    ASSERT_EQ(u.read_direct(10, 1, b), Status::ok);
    EXPECT_EQ(bytes_text(b), text.substr(0, 1024));
}

TEST_F(UnitsTest, OneByteRecordsReadABinaryFileByteByByte)
{
    // Every byte value, line ends and zeros included, over more than one
    // read-ahead block.
    std::string data(300000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 131 + i / 256) & 0xff);
    const std::string f = path("raster.tif");
    test_files::write_file(f, data);
    ASSERT_EQ(u.open(10, direct(f, FileStatus::old_file, 1, Form::unformatted, Action::read)),
              Status::ok);

    Bytes b;
    for (std::size_t n = 1; n <= data.size(); ++n) {
        ASSERT_EQ(u.read_direct(10, static_cast<std::int64_t>(n), b), Status::ok) << n;
        ASSERT_EQ(b.size(), 1u);
        ASSERT_EQ(b[0], static_cast<std::uint8_t>(data[n - 1])) << n;
    }
    EXPECT_EQ(u.read_direct(10, static_cast<std::int64_t>(data.size()) + 1, b), Status::end_of_file);

    // Jumps about, backwards and forwards, as strip and tile offsets do.
    for (std::size_t n : {262145u, 2u, 299999u, 4097u, 4096u, 1u, 300000u, 150000u}) {
        ASSERT_EQ(u.read_direct(10, static_cast<std::int64_t>(n), b), Status::ok) << n;
        EXPECT_EQ(b[0], static_cast<std::uint8_t>(data[n - 1])) << n;
    }

    // A run of records at once, and one cut short by the end of the file.
    ASSERT_EQ(u.read_direct_records(10, 4000, 10000, b), Status::ok);
    EXPECT_EQ(bytes_text(b), data.substr(3999, 10000));
    // Of the 100 records asked for, 299990 to 300000 exist, so 11 bytes come back and the status
    // is ok. The end of the file is reported only when the first record asked for is already
    // beyond it, as in the last call.
    ASSERT_EQ(u.read_direct_records(10, 299990, 100, b), Status::ok);
    EXPECT_EQ(bytes_text(b), data.substr(299989));
    EXPECT_EQ(u.read_direct_records(10, 300001, 2, b), Status::end_of_file);
}

}  // namespace

// Formatted statements through the unit table.
TEST(IoStatements, FormattedRecordsOnUnits)
{
    const test_files::ScratchDir dir("platform");
    platform::Io io;
    platform::OpenSpec seq;
    seq.file = (dir / "seq.txt").string();
    seq.status = platform::FileStatus::replace;
    ASSERT_EQ(io.units.open(12, seq), platform::Status::ok);
    // I3 sets the 7 right in three columns, so the record is "  7-ab". The next statement writes "
    // 1.50  2.25", two fields of six columns with two decimals.
    EXPECT_EQ(io.write(12, "(I3,'-',A)", {7, "ab"}), platform::Status::ok);
    EXPECT_EQ(io.write(12, "(2F6.2)", {1.5, 2.25}), platform::Status::ok);
    ASSERT_EQ(io.units.rewind(12), platform::Status::ok);
    int i = 0;
    std::string s(2, ' ');
    // Reads the first record back with a different format: I3 takes the 7, 1X passes over the dash
    // and A2 fills s, which is two characters long to match.
    EXPECT_EQ(io.read(12, "(I3,1X,A2)", {i, s}), platform::Status::ok);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(s, "ab");
    double a = 0, b = 0;
    // List reading needs no format, as the blanks separate the two numbers. Both records are used
    // up after it, so the next read meets the end of the file.
    EXPECT_EQ(io.read_list(12, {a, b}), platform::Status::ok);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.25);
    EXPECT_EQ(io.read(12, "(I3)", {i}), platform::Status::end_of_file);
    io.units.close_all();
}
