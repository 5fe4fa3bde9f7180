// The fixture of the skyvan tests: a run state whose MESSAGES file sits in
// a scratch folder, the record feeder and the message reader.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "skyvan/framework/fields.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan_test {

namespace fs = std::filesystem;

class SkyvanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("skyvan_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        s = std::make_unique<skyvan::State>();
        platform::OpenSpec o;
        o.file = (dir / "messages.out").string();
        o.status = platform::FileStatus::replace;
        ASSERT_TRUE(platform::ok(s->io.units.open(s->units.IMSG, o)));
        s->run.STATUS(skyvan::JOB, skyvan::MESSAGES) = 2;
    }
    void TearDown() override
    {
        s.reset();
        fs::remove_all(dir);
    }

    // The record rec fed as the current record: upper-cased and split.
    void feed(const std::string& rec)
    {
        s->card.RUNST = rec;
        s->card.RUNST1 = rec;
        skyvan::define(*s, skyvan::IRECLN, s->card.RUNST1);
    }
    // Field i of the current record.
    std::string field(int i) const
    {
        const auto& c = s->card;
        return c.RUNST1.substr(static_cast<std::size_t>(c.IC1[i - 1] - 1),
                               static_cast<std::size_t>(c.IC2[i - 1] - c.IC1[i - 1] + 1));
    }

    std::vector<std::string> messages()
    {
        s->io.units.flush(s->units.IMSG);
        std::vector<std::string> out;
        std::ifstream in(dir / "messages.out");
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    fs::path dir;
    std::unique_ptr<skyvan::State> s;
};

}  // namespace skyvan_test
