// The record toolkit on plumex's message table, built once here, and the
// file names of plumex's records.
#include "plumex/framework/record.hpp"

#include "plumex/framework/filelist.hpp"

template class common::Record<plumex::ERRTAB>;

namespace plumex {

namespace {

using Base = common::Record<ERRTAB>;

}  // namespace

bool Record::output_name(int i, Text<200>& name, std::string_view def) const
{
    return def.empty() ? Base::file_name(i, name) : Base::name_or_default(i, name, def);
}

bool Record::input_name(int i, Text<200>& name, std::string_view def) const
{
    if (!output_name(i, name, def)) return false;
    name_input(s, s.rs.PATH.view(), module(), name.view(), keyword().trimmed());
    return true;
}

bool Record::open_input(int unit, const Text<200>& name, Detail failed) const
{
    return plumex::open_input(*this, unit, name, keyword().trimmed(), failed);
}

}  // namespace plumex
