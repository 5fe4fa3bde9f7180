// A state for the area-integral kernels: the physics fixture with room for
// polygons of up to nvmax vertices, the AREA debug records on, source 1
// named AREA1 and the concentration as the one output type.
#pragma once

#include "../physics_fixture.hpp"
#include "area_plume.hpp"

namespace plumex_test {

class AreaTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        ASSERT_TRUE(s->opt.EMIFAC.allocate({4}));
        output_types(s->opt, true, false, false, false);
        s->src.SRCID(1) = "AREA1";
        s->ctl.AREADBG = true;
        resize(8);
    }

    void resize(int nvmax)
    {
        s->sz.NVMAX = nvmax;
        plumex::size_work(*s, w);
        w.ITYP = 1;
        w.QTK = 1.0;
    }

    std::vector<std::string> area_lines() const { return sink_lines(w.sink, s->fil.AREADBUNT); }
};

}  // namespace plumex_test
