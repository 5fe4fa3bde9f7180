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
        for (const Message& m : message_records()) out.push_back(m.fields());
        return out;
    }
};

}  // namespace plumex_test
