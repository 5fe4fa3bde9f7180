// The record toolkit on plumex's message table, built once here.
#include "plumex/framework/record.hpp"

template class common::Record<plumex::ERRTAB>;
