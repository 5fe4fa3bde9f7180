// The keyword handlers of the ONSITE pathway, each a handler of the
// pathway's dispatcher table (oscard): the record layout (READ through
// varcrd and osdtcd, FORMAT through fmtcrd), the sampling and tower
// keywords (OBS/HOUR avgcrd, THRESHOLD clmcrd, DELTA_TEMP dtcrd, OSHEIGHTS
// hgtcrd) and the QA table keywords (RANGE oschk with its parser osrange,
// AUDIT oaudit, NO_MISSING ostra). Each reads the current record's fields
// from the upper-cased image and returns 2 accepted or 1 error.
#pragma once

#include <string>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The numbers of the ONSITE keywords that the framework's table does not
// name.
enum OnsiteKey : int { KEY_FORMAT = 6, KEY_DELTA_TEMP = 15, KEY_OSHEIGHTS = 16, KEY_THRESHOLD = 17, KEY_OBS_HOUR = 28 };

int varcrd(State& s, int kount, std::string_view card, int ipath, int ireread);
// The names of a READ record for record index irec (1 to 50).
int osdtcd(State& s, int kount, int irec);
int fmtcrd(State& s, int kount, std::string_view card, int ipath, int ireread);

int avgcrd(State& s, int kount, std::string_view card, int ipath, int ireread);
int clmcrd(State& s, int kount, std::string_view card, int ipath, int ireread);
int dtcrd(State& s, int kount, std::string_view card, int ipath, int ireread);
int hgtcrd(State& s, int kount, std::string_view card, int ipath, int ireread);

int oschk(State& s, int kount, std::string_view card, int ipath, int ireread);
// The fields of a RANGE record: the name (blank when its field could not
// be taken), the inclusion code (1 "<", 2 "<="), the missing code and the
// bounds; istat 2 when every field was read, else 1.
void osrange(State& s, int kount, std::string& name, int& incl, float& missing, float& lower, float& upper,
             int& istat);
int oaudit(State& s, int kount, std::string_view card, int ipath, int ireread);
int ostra(State& s, int kount, std::string_view card, int ipath, int ireread);

// The card routine of ONSITE, as uacard.
void oscard(State& s, int& kount, std::string_view card, int istage, int ireread);

}  // namespace skyvan
