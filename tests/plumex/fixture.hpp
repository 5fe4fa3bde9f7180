// The shared fixtures of the plumex tests:
//   - Message and parse_messages: a record of the temporary message file in
//     its fields;
//   - StateTest: a fresh state in a scratch folder of its own, the working
//     folder while the test runs (a record names a file there by a short
//     relative name, whatever the temporary folder's path), with the
//     message file and the report open; size() sizes it through the real
//     pre-scan, allocation and initial values; feed() hands one runstream
//     record to its pathway handler as the setup pass does;
//     finish_setup() then ends the setup as the main program does;
//   - run_plumex: a whole run of the main program in process, in the
//     folder of its runstream, with its exit status, report, messages and
//     screen lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/text.hpp"
#include "tests/common/files.hpp"
#include "platform/system.hpp"
#include "plumex/framework/allocate.hpp"
#include "plumex/framework/filelist.hpp"
#include "plumex/framework/keyword.hpp"
#include "plumex/framework/pathways.hpp"
#include "plumex/framework/preset.hpp"
#include "plumex/framework/reader.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/program/card.hpp"
#include "plumex/program/mainprog.hpp"

namespace plumex_test {

namespace fs = std::filesystem;

inline fs::path scratch_dir() { return test_files::scratch_dir("plumex"); }
using test_files::read_lines;
using test_files::write_file;

// The integers from to to: as the fields of a record (each after a blank),
// and as values.
inline std::string series_text(int from, int to)
{
    std::string t;
    for (int v = from; v <= to; ++v) {
        t += ' ';
        t += std::to_string(v);
    }
    return t;
}
inline std::vector<double> series(int from, int to)
{
    std::vector<double> out;
    for (int v = from; v <= to; ++v) out.push_back(v);
    return out;
}

// Elements from to to of column j of a two-dimensional array.
inline std::vector<double> column(const plumex::Array<double>& a, long long j, int from, int to)
{
    std::vector<double> out;
    for (int k = from; k <= to; ++k) out.push_back(a(k, j));
    return out;
}

// A surface-file header as the met preprocessor writes it: latitude and
// longitude texts, the station ids of upper air 54321 and surface 14735
// (no onsite station), the version 18081 in columns 93-98, and after it
// the option words words.
inline std::string met_header(const std::string& words = "    CCVR_Sub TEMP_Sub")
{
    return "   42.750N   73.800W" + std::string(8, ' ') + "  UA_ID:    54321  SF_ID:    14735" +
           "  OS_ID: " + std::string(13, ' ') + "VERSION: 18081" + words;
}

// Writes a small pair of met files into folder (name.sfc: the header and
// one hour; name.pfl: that hour at one level) and returns the ME pathway,
// STARTING to FINISHED, that names them, relative to folder (the working
// folder of the run that reads it), with the stations of the header for
// 2010. Setup takes it without a message.
inline std::string me_pathway(const fs::path& folder, const std::string& name = "met")
{
    const fs::path sfc = folder / (name + ".sfc"), pfl = folder / (name + ".pfl");
    write_file(sfc, met_header() + "\n" +
                        "10 01 01   1 01  -12.4  0.214 -9.000 -9.000  -999.   198.     72.5 "
                        "0.1200   0.80   1.00    3.10  250.0   10.0  268.1    2.0     0   0.00"
                        "    72.  1002.     8 NAD-SFC NoSubs\n");
    write_file(pfl, "10 01 01 01   10.0 1  250.0     3.10    -5.05    99.00    99.00\n");
    return "ME STARTING\nME SURFFILE " + name + ".sfc\nME PROFFILE " + name + ".pfl" +
           "\nME SURFDATA 14735 2010\nME UAIRDATA 54321 2010\nME PROFBASE 0.0 METERS\n"
           "ME FINISHED\n";
}

// One record of the temporary message file (93 columns), in its fields.
struct Message {
    std::string path, type, code;
    int line = 0;
    std::string module;  // without the blanks before it
    std::string text;    // the 50 columns of the text
    std::string detail;  // the 12 columns of the detail, as written

    // "E130 TITLEONE": type and code, then the detail without the blanks
    // around it (nothing after the code when the detail is blank).
    std::string id() const
    {
        const std::string d(common::triml(common::trimr(detail)));
        return d.empty() ? type + code : type + code + " " + d;
    }
    // "SO|E130|12|SOCARD|LOCATION": pathway, type and code, line, module
    // and the detail without the blanks before it.
    std::string fields() const
    {
        return path + "|" + type + code + "|" + std::to_string(line) + "|" + module + "|" +
               std::string(common::triml(detail));
    }
};

inline Message parse_message(const std::string& record)
{
    const std::string r = common::fit(record, 93);
    Message m;
    m.path = r.substr(0, 2);
    m.type = r.substr(3, 1);
    m.code = r.substr(4, 3);
    m.line = std::stoi(r.substr(7, 8));
    m.module = std::string(common::triml(r.substr(16, 12)));
    m.text = r.substr(30, 50);
    m.detail = r.substr(81, 12);
    return m;
}

inline std::vector<Message> parse_messages(const std::vector<std::string>& records)
{
    std::vector<Message> out;
    for (const std::string& r : records) out.push_back(parse_message(r));
    return out;
}

// The ids of the messages ("E130 TITLEONE"), from message from on.
inline std::vector<std::string> ids(const std::vector<Message>& messages, std::size_t from = 0)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < messages.size(); ++i) out.push_back(messages[i].id());
    return out;
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = scratch_dir();
        here.emplace(dir);
        fresh();
    }
    void TearDown() override
    {
        s.reset();
        here.reset();
        fs::remove_all(dir);
    }

    // A new state, with the message file and the report opened again
    // (emptied), each on the run's file list as the main program records
    // it (the report as once released).
    void fresh()
    {
        s.reset();
        s = std::make_unique<plumex::State>();
        open(s->msg.IERUNT, dir / "ERRMSG.TMP", platform::FileStatus::replace);
        open(s->fil.IOUNIT, dir / "report.out", platform::FileStatus::replace);
        s->io.files.add_output((dir / "ERRMSG.TMP").string(), "ERRMSG.TMP", s->msg.IERUNT);
        s->io.files.add_output((dir / "report.out").string(), plumex::REPORT_FILE, s->fil.IOUNIT);
    }

    void open(int unit, const fs::path& p, platform::FileStatus st,
              platform::Action act = platform::Action::readwrite)
    {
        platform::OpenSpec opts;
        opts.file = p.string();
        opts.status = st;
        opts.action = act;
        ASSERT_EQ(s->io.units.open(unit, opts), platform::Status::ok) << p;
    }

    // Sizes the state as a run of the runstream text would be sized: the
    // pre-scan counts it, the setup arrays are allocated to the counts and
    // the initial values given, as the main program does before the setup
    // pass. The runstream is not read again.
    void size(const std::string& runstream)
    {
        write_file(dir / "sizing.inp", runstream);
        open(s->fil.INUNIT, dir / "sizing.inp", platform::FileStatus::old_file,
             platform::Action::read);
        plumex::preset(*s);
        EXPECT_TRUE(platform::ok(s->io.units.close(s->fil.INUNIT)));
        if (s->met.NYEARS == 0) s->met.NYEARS = 5;
        plumex::allsetup(*s);
        ASSERT_FALSE(s->sz.ALLOC_ERR);
        plumex::varini(*s);
    }

    // Makes rec the current record, numbered line, split into its fields.
    void split(const std::string& rec, int line)
    {
        s->rs.ILINE = line;
        s->rs.RUNST1 = rec;
        s->rs.RUNST = rec;
        plumex::lwrupr(*s);
        plumex::define(*s);
        plumex::getfld(*s);
    }

    // The setup arrays allocated for the counts in s->sz (as the pre-scan
    // sets them), then the initial values.
    void allocate_setup()
    {
        plumex::allsetup(*s);
        ASSERT_FALSE(s->sz.ALLOC_ERR);
        plumex::varini(*s);
    }

    // line as the current record, numbered line_number, split, its pathway
    // and keyword looked up (a blank pathway or keyword continues the
    // previous one).
    void take(const std::string& line, int line_number)
    {
        plumex::Runstream& r = s->rs;
        split(line, line_number);
        ASSERT_TRUE(plumex::lookup_path(*s, static_cast<int>(plumex::PATHWAYS.size()), ""))
            << line;
        int status = 0;
        plumex::exkey(*s, r.FIELD[1].view(), status);
        ASSERT_EQ(status, 0) << "not a keyword: " << line;
    }

    // The record feeder: line as the next runstream record handed to its
    // pathway's handler, as the setup pass does (without its order check
    // and event-file copy).
    void feed(const std::string& line)
    {
        plumex::Runstream& r = s->rs;
        take(line, r.ILINE + 1);
        plumex::card(*s, plumex::CARDS);
        r.PKEYWD = r.KEYWRD;
        r.PPATH = r.PATH;
        r.IPPNUM = r.IPNUM;
    }
    void feed(const std::vector<std::string>& lines)
    {
        for (const std::string& l : lines) feed(l);
    }

    // lines and then more as a whole runstream: sized by the pre-scan, then
    // fed one by one to their handlers.
    void size_and_feed(const std::vector<std::string>& lines, const std::vector<std::string>& more = {})
    {
        std::string text;
        for (const auto* part : {&lines, &more}) {
            for (const std::string& l : *part) text += l + "\n";
        }
        size(text);
        feed(lines);
        feed(more);
    }

    // What the main program does after the setup pass's last record, as
    // a run that goes on to the hour loop: the end of the pass, then
    // end_of_setup (the outputs held since their records released, the
    // result arrays allocated and cleared, the plume constants set).
    void finish_setup()
    {
        plumex::end_of_setup_pass(*s);
        ASSERT_FALSE(s->ctl.STOP);
        ASSERT_TRUE(plumex::end_of_setup(*s));
    }

    // The end of setup of the run's files (the check of the file list and
    // the release), as the main program makes it.
    void end_setup_files() { plumex::end_setup_files(*s); }
    // The outputs held on the run's file list, waiting for the end of
    // setup.
    std::size_t held_outputs() const
    {
        const auto e = s->io.files.entries();
        return static_cast<std::size_t>(std::count_if(e.begin(), e.end(), [](const plumex::FileEntry& f) {
            return f.state == platform::RunFiles::State::held;
        }));
    }

    std::vector<std::string> messages()
    {
        platform::ignore(s->io.units.flush(s->msg.IERUNT), "after a whole run it is closed already");
        return read_lines(dir / "ERRMSG.TMP");
    }
    // Each message as "Tccc|module|detail": type and code, then the module
    // name and the detail without the blanks around them.
    std::vector<std::string> message_keys()
    {
        std::vector<std::string> out;
        for (const Message& m : message_records())
            out.push_back(m.type + m.code + "|" + m.module + "|" +
                          std::string(common::triml(common::trimr(m.detail))));
        return out;
    }
    std::vector<Message> message_records() { return parse_messages(messages()); }
    // The ids of the messages ("E130 TITLEONE"), from message from on.
    std::vector<std::string> message_ids(std::size_t from = 0)
    {
        return ids(message_records(), from);
    }
    std::vector<std::string> report()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.IOUNIT)));
        return read_lines(dir / "report.out");
    }

    // The file name of the test's folder as a record names it: relative to
    // the folder, the working folder of the test.
    static std::string in_dir(const std::string& name) { return name; }

    fs::path dir;
    std::optional<test_files::WorkingFolder> here;  // dir while the test runs
    std::unique_ptr<plumex::State> s;
};

// A whole run of plumex in process.
struct PlumexRun {
    int status = 0;                     // exit status of the main program
    std::vector<std::string> report;    // the report's lines
    std::vector<Message> messages;      // the temporary message file, in its fields
    std::vector<std::string> screen;    // lines written to the screen
    std::vector<std::string> ids() const { return plumex_test::ids(messages); }
};

// Runs the main program on the runstream text, written as run.inp in dir,
// in dir as its working folder, with the command line "run.inp run.out"
// (another report name when given: a path in dir, or a name as the
// command line takes it, relative to dir), and collects what the run
// leaves. The temporary files are kept to the end of the run and read
// before they are removed.
inline PlumexRun run_plumex(const fs::path& dir, const std::string& runstream, fs::path report = "run.out")
{
    write_file(dir / "run.inp", runstream);
    if (const fs::path in_dir = report.lexically_relative(dir);
        report.is_absolute() && !in_dir.empty() && *in_dir.begin() != "..")
        report = in_dir;
    const test_files::WorkingFolder here(dir);
    PlumexRun run;
    auto state = std::make_unique<plumex::State>();
    state->fil.KEEP_TEMP_FILES = true;
    const platform::CommandLine cl({"run.inp", report.string()});
    ::testing::internal::CaptureStdout();
    run.status = plumex::main_program(*state, cl);
    state->io.units.close_all();
    const std::string screen = ::testing::internal::GetCapturedStdout();
    for (std::size_t b = 0; b < screen.size();) {
        const std::size_t e = std::min(screen.find('\n', b), screen.size());
        run.screen.push_back(screen.substr(b, e - b));
        b = e + 1;
    }
    run.report = read_lines(report);
    const fs::path messages(std::string(state->fil.ERRMSG_TMP.trimmed()));
    run.messages = parse_messages(read_lines(messages));
    fs::remove(messages);
    if (!state->fil.EVENT_TMP.blank()) fs::remove(std::string(state->fil.EVENT_TMP.trimmed()));
    return run;
}

}  // namespace plumex_test
