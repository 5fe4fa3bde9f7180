// Keyword handlers run on single records: a state sized by the pre-scan of
// a small runstream, the records fed as the setup pass feeds them, and the
// messages those records drew (those of the pre-scan left out).
#pragma once

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace plumex_test {

using V = std::vector<std::string>;

class HandlerTest : public StateTest {
protected:
    // A fresh state sized by the pre-scan of a run with the MODELOPT words
    // options, the CO records co, two point sources, the SO records so and
    // one receptor.
    void sized(const std::string& options, const V& co = {}, const V& so = {})
    {
        fresh();
        std::string text = "CO STARTING\nCO MODELOPT " + options + "\n";
        for (const std::string& l : co) text += l + "\n";
        text += "SO STARTING\nSO LOCATION S1 POINT 0 0\nSO LOCATION S2 POINT 0 0\n";
        for (const std::string& l : so) text += l + "\n";
        text += "RE STARTING\nRE DISCCART 0 0\n";
        size(text);
        from_ = messages().size();
    }

    // The messages drawn since the state was sized, as "E380 NO2Stack".
    V drawn() { return message_ids(from_); }
    // The records fed, then the messages drawn.
    V run(const V& records)
    {
        feed(records);
        return drawn();
    }
    // The modules of the messages drawn.
    V modules()
    {
        V out;
        const std::vector<Message> all = message_records();
        for (std::size_t i = from_; i < all.size(); ++i) out.push_back(all[i].module);
        return out;
    }

    // An existing empty file in the test's folder, by its full name.
    std::string file(const std::string& name)
    {
        write_file(dir / name, "");
        return (dir / name).string();
    }

private:
    std::size_t from_ = 0;
};

}  // namespace plumex_test
