// A state with a runstream file of the test's own on INUNIT, and the
// messages as "pathway|type code|line|module|detail".
#pragma once

#include <string>
#include <vector>

#include "fixture.hpp"
#include "plumex/framework/reader.hpp"

namespace plumex_test {

class RunstreamTest : public StateTest {
protected:
    using V = std::vector<std::string>;

    // Writes the runstream text and opens it on INUNIT.
    void runstream(const std::string& text)
    {
        write_file(dir / "run.inp", text);
        open(s->fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file,
             platform::Action::read);
    }
    V msgs()
    {
        V out;
        for (const std::string& r : messages()) {
            out.push_back(r.substr(0, 2) + "|" + r.substr(3, 4) + "|" +
                          std::string(common::triml(r.substr(7, 8))) + "|" +
                          std::string(common::triml(r.substr(16, 12))) + "|" +
                          std::string(common::trimr(common::triml(r.substr(81)))));
        }
        return out;
    }
};

}  // namespace plumex_test
