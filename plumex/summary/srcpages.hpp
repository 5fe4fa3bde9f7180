// The source pages of the input summary: the parameter tables by source
// type (prtsrc), then the group, urban, NO2-ratio, deposition and building
// pages, then the emission-factor pages.
#pragma once

#include <span>
#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// One write on the report under the format text fmt.
void report_items(State& s, std::string_view fmt, std::span<const platform::Value> items);

// Whether source isrc has direction-specific building data: a sector whose
// height, width and length are all non-zero.
bool has_building(const State& s, int isrc);

// The member lists of the source, OLM and PSD groups and urban areas, the
// in-stack NO2 ratios, the particle and gas data and the building
// dimensions.
void group_pages(State& s);

// The emission-factor pages of the sources with time-varying emissions.
void factor_pages(State& s);

}  // namespace plumex
