// OU EVALFILE and QRNXFILE: the source or period of the record, their
// units, shared and conflicting files, and the QRNXFILE header records.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plumex/input/srcindex.hpp"
#include "plumex/output/oufiles.hpp"
#include "result_file_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using plumex_test::read_lines;
using plumex_test::ResultFileTest;
using plumex_test::write_file;
using V = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

class OuevalTest : public ResultFileTest {
protected:
    void SetUp() override
    {
        ResultFileTest::SetUp();
        start();
    }

    // A state sized for a run of five sources, S1, S2, S3, STACK000 and
    // STACK0000001, two groups, and the given averaging periods.
    void start(const std::string& periods = "1 3 8 24")
    {
        fresh();
        const V ids = {"S1", "S2", "S3", "STACK000", "STACK0000001"};
        std::string sources;
        for (const std::string& id : ids) sources += "SO LOCATION " + id + " POINT 0 0\n";
        size("CO STARTING\nCO MODELOPT CONC\nCO AVERTIME " + periods + "\nSO STARTING\n" + sources +
             "SO SRCGROUP ALL\nSO SRCGROUP G2 S1\nRE STARTING\nRE DISCCART 0 0\n"
             "OU STARTING\nOU RECTABLE ALLAVE 1\nOU FINISHED\n");
        feed(V{"CO MODELOPT CONC", "CO AVERTIME " + periods});
        for (std::size_t k = 0; k < ids.size(); ++k) {
            plumex::set_source_id(*s, static_cast<int>(k) + 1, ids[k]);
        }
        s->src.NUMSRC = 5;
        s->grp.NUMGRP = 2;
        s->rec.NUMREC = 144;
        s->opt.RUN = true;
        ASSERT_EQ(message_ids(), V{});
    }

    Bytes file_bytes(int unit, const std::string& name)
    {
        end_setup_files();
        EXPECT_TRUE(platform::ok(s->io.units.close(unit)));
        const std::string b = test_files::read_bytes(dir / name);
        return Bytes(b.begin(), b.end());
    }
};

// An unformatted record as a sequential file holds it: its length before
// and after its bytes.
struct RecordBytes {
    Bytes body;
    RecordBytes& i4(std::int32_t v) { return put(&v, 4); }
    RecordBytes& r8(double v) { return put(&v, 8); }
    RecordBytes& text(const std::string& t) { return put(t.data(), t.size()); }
    RecordBytes& put(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        body.insert(body.end(), b, b + n);
        return *this;
    }
    void append_to(Bytes& out) const
    {
        const auto n = static_cast<std::int32_t>(body.size());
        const auto* len = reinterpret_cast<const std::uint8_t*>(&n);
        out.insert(out.end(), len, len + 4);
        out.insert(out.end(), body.begin(), body.end());
        out.insert(out.end(), len, len + 4);
    }
};

// ---------------------------------------------------------------------
// EVALFILE.

TEST_F(OuevalTest, EvalfileRecords)
{
    struct Case {
        std::string fields;  // @ is the file
        V messages;
        int source;          // marked, 0 for none
        int unit;            // stored and open
    };
    const std::vector<Case> cases = {
        {"STACK000 @", {}, 4, 420},
        {"STACK0000001 @", {}, 5, 425},
        {"S1 @", {}, 1, 405},
        {"S2 @ 45", {}, 2, 45},
        {"S2 @ 101", {"W565 EVALFILE"}, 2, 101},
        {"", {"E200 EVALFILE"}, 0, 0},
        {"S1", {"E201 EVALFILE"}, 0, 0},
        {"S1 @ 40 X", {"E202 EVALFILE"}, 0, 0},
        {"STACK00 @", {"E203 SRCID"}, 0, 0},
        {"STACK0000001X @", {"E203 SRCID"}, 0, 0},
        {"S3 @ 30", {"E560 EVALFILE"}, 3, 0},
        {"S3 @ X", {"E208 EVALFILE"}, 3, 0},
    };
    for (const Case& c : cases) {
        start();
        std::string fields = c.fields;
        if (const std::size_t at = fields.find('@'); at != std::string::npos) {
            fields.replace(at, 1, in_dir("e.txt"));
        }
        feed("OU EVALFILE " + fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(s->src.EVAL(k), k == c.source) << c.fields << k;
        if (c.source > 0) {
            EXPECT_EQ(s->out.IELUNT(c.source), c.unit) << c.fields;
        }
        if (c.unit > 0) {
            EXPECT_EQ(s->io.units.inquire_unit(c.unit).name, in_dir("e.txt")) << c.fields;
        }
    }
}

TEST_F(OuevalTest, EvalfileSharedAndConflictingFiles)
{
    write_file(dir / "a.txt", "first\n");
    feed("OU EVALFILE S1 " + in_dir("a.txt") + " 40");
    feed("OU EVALFILE S2 " + in_dir("a.txt") + " 40");  // shared
    EXPECT_EQ(message_ids(), V{});
    EXPECT_EQ(held_outputs(), 1u);
    // The same name on another unit: still opened, which fails, and the
    // file that holds it is named.
    feed("OU EVALFILE S3 " + in_dir("a.txt") + " 41");
    // Another name on the same unit.
    feed("OU EVALFILE STACK000 " + in_dir("b.txt") + " 40");
    EXPECT_EQ(message_ids(),
              (V{"E550 EVALFILE", "E500 EVLFL041", "E501 EVLFL040", "E550 EVALFILE", "E500 EVLFL040"}));
    EXPECT_EQ(message_records()[0].module, "OUEVAL");
    EXPECT_TRUE(s->src.EVAL(3));
    EXPECT_EQ(s->out.IELUNT(3), 41);
    EXPECT_FALSE(s->io.units.is_open(41));
    EXPECT_EQ(s->io.units.inquire_unit(40).name, in_dir("a.txt"));
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    // The setup is fatal: the first file stays as it was.
    EXPECT_EQ(file_lines(40, "a.txt"), V{"first"});
}

TEST_F(OuevalTest, EvalfileOfAGoodSetupIsEmptied)
{
    write_file(dir / "a.txt", "old\n");
    feed("OU EVALFILE S1 " + in_dir("a.txt"));
    EXPECT_EQ(file_lines(405, "a.txt"), V{});
}

// ---------------------------------------------------------------------
// QRNXFILE.

// The three header records of a QRNXFILE, for a period of the given count
// of periods in the run and threshold, in a run of 2 groups and 144
// receptors whose surface data are of 2021.
Bytes qrnx_header(const std::string& title, int periods, double threshold)
{
    Bytes out;
    RecordBytes r1;
    r1.text(title + std::string(68 - title.size(), ' ') + std::string(12, ' ')).append_to(out);
    RecordBytes r2;
    r2.i4(2021).i4(2).i4(144).i4(periods).i4(1).i4(3).i4(36).i4(0).i4(0).i4(0).append_to(out);
    RecordBytes r3;
    r3.r8(threshold);
    for (int i = 0; i < 9; ++i) r3.i4(0);
    r3.append_to(out);
    return out;
}

class OuqrnxTest : public OuevalTest {
protected:
    void SetUp() override
    {
        OuevalTest::SetUp();
        run_sizes();
    }
    // What the header records show of the run.
    void run_sizes()
    {
        s->hdr.TITLE1 = "Hourly values of the year";
        s->met.ISYEAR = 2021;
        s->met.NHOURS = 744;
        s->rec.ITAB = 1;
        s->rec.NXQRN = 3;
        s->rec.NYQRN = 36;
    }
};

TEST_F(OuqrnxTest, QrnxfileRecords)
{
    struct Case {
        std::string periods, fields;  // @ is the file
        V messages;
        int period;  // whose entry is counted, 0 for none
        int unit;    // stored and open, 0 for none
        double threshold;
    };
    const std::vector<Case> cases = {
        {"1 3 8 24", "1 0.5 @", {}, 1, 301, 0.5},
        {"1 3 8 24", "8 2.5 @", {"W296 8"}, 3, 303, 2.5},
        {"1 3 8 24", "24 2.5 @ 50", {"W296 24"}, 4, 50, 2.5},
        {"1 2 3 4 6 8", "8 1 @", {"W296 8", "W565 QRNXFILE"}, 6, 306, 1.0},
        {"1 3 8 24", "1 1 @ 101", {"W565 QRNXFILE"}, 1, 101, 1.0},
        {"1 3 8 24", "", {"E200 QRNXFILE"}, 0, 0, 0.0},
        {"1 3 8 24", "1 0.5", {"E201 QRNXFILE"}, 0, 0, 0.0},
        {"1 3 8 24", "1 0.5 @ 40 X", {"E202 QRNXFILE"}, 0, 0, 0.0},
        {"1 3 8 24", "X 0.5 @", {"E208 QRNXFILE"}, 0, 0, 0.0},
        {"1 3 8 24", "2 0.5 @", {"E203 AVEPER"}, 0, 0, 0.0},
        {"1 3 8 24", "MONTH 0.5 @", {"E208 QRNXFILE"}, 0, 0, 0.0},
        {"1 3 8 24", "1 X @", {"E208 QRNXFILE"}, 1, 0, 0.0},
        {"1 3 8 24", "1 0.5 @ 30", {"E560 QRNXFILE"}, 1, 0, 0.5},
    };
    for (const Case& c : cases) {
        start(c.periods);
        std::string fields = c.fields;
        if (const std::size_t at = fields.find('@'); at != std::string::npos) {
            fields.replace(at, 1, in_dir("q.bin"));
        }
        feed("OU QRNXFILE " + fields);
        EXPECT_EQ(message_ids(), c.messages) << c.fields;
        EXPECT_TRUE(s->out.QXFILE) << c.fields;
        const plumex::Output& u = s->out;
        for (int p = 1; p <= s->opt.NUMAVE; ++p) {
            EXPECT_EQ(u.IQRNFL(p), p == c.period ? 1 : 0) << c.fields << p;
        }
        if (c.period > 0) {
            EXPECT_EQ(u.QRNTHR(c.period), c.threshold) << c.fields;
        }
        if (c.unit > 0) {
            EXPECT_EQ(u.IQXUNT(c.period), c.unit) << c.fields;
            EXPECT_EQ(s->io.units.inquire_unit(c.unit).name, in_dir("q.bin")) << c.fields;
        }
    }
}

TEST_F(OuqrnxTest, HeaderRecords)
{
    feed("OU QRNXFILE 1 0.25 " + in_dir("q.bin"));
    const Bytes got = file_bytes(301, "q.bin");
    EXPECT_EQ(got.size(), 188u);
    EXPECT_EQ(got, qrnx_header("Hourly values of the year", 744, 0.25));
}

TEST_F(OuqrnxTest, HeaderOfAnEightHourPeriod)
{
    feed("OU QRNXFILE 8 0.25 " + in_dir("q.bin"));
    EXPECT_EQ(file_bytes(303, "q.bin"), qrnx_header("Hourly values of the year", 93, 0.25));
}

TEST_F(OuqrnxTest, EachRecordSharingTheFileAddsItsHeader)
{
    feed("OU QRNXFILE 1 0.25 " + in_dir("q.bin") + " 40");
    feed("OU QRNXFILE 3 0.5 " + in_dir("q.bin") + " 40");
    feed("OU QRNXFILE 8 0.5 " + in_dir("q.bin"));  // unit 303: E550
    feed("OU QRNXFILE 1 0.5 " + in_dir("r.bin"));  // E211
    EXPECT_EQ(message_ids(), (V{"W296 3", "W296 8", "E550 QRNXFILE", "E211 QRNXFILE"}));
    EXPECT_EQ(message_records()[0].module, "OUQRNX");
    s->msg.FATAL = false;  // as if the setup had ended well
    Bytes expected = qrnx_header("Hourly values of the year", 744, 0.25);
    const Bytes second = qrnx_header("Hourly values of the year", 248, 0.5);
    expected.insert(expected.end(), second.begin(), second.end());
    const Bytes got = file_bytes(40, "q.bin");
    EXPECT_EQ(got.size(), 376u);
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(fs::exists(dir / "r.bin"));
}

TEST_F(OuqrnxTest, SetupOnlyRunLeavesTheFileAsItWasAndMakesNone)
{
    // RUNORNOT NOT: the file of an earlier run keeps its bytes, and a new
    // name is not made.
    s->opt.RUN = false;
    write_file(dir / "q.bin", "old");
    feed("OU QRNXFILE 1 0.25 " + in_dir("q.bin"));
    feed("OU QRNXFILE 24 0.25 " + in_dir("new.bin"));
    EXPECT_EQ(message_ids(), V{"W296 24"});
    EXPECT_TRUE(fs::exists(dir / "new.bin"));  // held, so that no other output takes it
    end_setup_files();
    s->io.units.close_all();
    EXPECT_EQ(test_files::read_bytes(dir / "q.bin"), "old");
    EXPECT_FALSE(fs::exists(dir / "new.bin"));
}

TEST_F(OuqrnxTest, TitleLongerThanItsColumns)
{
    s->hdr.TITLE1 = std::string(70, 't');
    feed("OU QRNXFILE 1 0.25 " + in_dir("q.bin"));
    EXPECT_EQ(file_bytes(301, "q.bin"), qrnx_header(std::string(68, 't'), 744, 0.25));
}

}  // namespace
