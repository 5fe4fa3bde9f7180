// The RE pathway tests: a state sized by the pre-scan of the records a
// test hands to the pathways, with the terrain and flagpole options set as
// CO MODELOPT and CO FLAGPOLE would set them.
#pragma once

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace plumex_test {

using Lines = std::vector<std::string>;
using Msgs = std::vector<std::string>;

inline void flat(plumex::State& s)
{
    s.opt.ELEV = false;
    s.opt.FLAT = true;
}
// CO FLAGPOLE 1.5: the default height in every receptor.
inline void flagpole(plumex::State& s)
{
    s.ctl.FLGPOL = true;
    s.rec.AZFLAG.fill(1.5);
}
inline void flat_flagpole(plumex::State& s)
{
    flat(s);
    flagpole(s);
}

class ReTest : public StateTest {
protected:
    // The SO records so and the records re are sized by the pre-scan, the
    // options changed by set, and both handed to their pathways.
    void run(const Lines& re, void (*set)(plumex::State&) = nullptr, const Lines& so = {})
    {
        std::string text;
        for (const std::string& l : so) text += l + "\n";
        for (const std::string& l : re) text += l + "\n";
        size(text);
        if (set != nullptr) set(*s);
        feed(so);
        feed(re);
    }

    // The pre-scan reserved exactly the receptors the pathway defined.
    void expect_reserved_exactly()
    {
        EXPECT_EQ(s->sz.NREC, s->setup.IRXR);
        for (const std::string& id : message_ids()) EXPECT_NE(id.substr(0, 4), "E290") << id;
    }

    // The ids of the messages of the RE pathway.
    Msgs re_messages()
    {
        Msgs out;
        for (const Message& m : message_records()) {
            if (m.path == "RE") out.push_back(m.id());
        }
        return out;
    }

    plumex::Receptors& rec() { return s->rec; }
    plumex::Setup& setup() { return s->setup; }
};

}  // namespace plumex_test
