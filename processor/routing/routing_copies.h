// Which stored messages are copied into a second conference: "~~" admin
// messages into the main conference (import), and network news from the
// net administrator into the NETNEWS conference (import and export). These
// decide only; the copies themselves are appended by the caller, with the
// names as the header rules left them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "processor/routing/settings.h"

namespace velt {

inline constexpr std::string_view kAdminToMainActivity = "Admin ~~ to Main";
inline constexpr std::string_view kNetNewsActivityPrefix =
    "NETNEWS message insert to ";

// True when the subject's first two characters are "~~" (the admin-to-main
// step runs, with kAdminToMainActivity as the activity).
bool IsAdminSubject(std::string_view subject);

// True when a message just stored in local conference `conference` is
// copied into conference 0: an admin subject, a sender that begins with
// hostSysop or equals netAdminId (all 25 characters), and an addressee
// that begins with "ALL " or with "SYSOP  ". A message already in
// conference 0 is not copied into it again.
bool QualifiesForMainCopy(int conference, std::string_view subject,
                          std::string_view to, std::string_view from,
                          const Settings& settings);

// True when messages of local conference `conference` are tested for a
// NETNEWS copy (the caller then reads the NETNEWS conference's record):
// it is netAdminConf, and a NETNEWS conference other than it is set.
bool MakesNetNewsCopies(int conference, const Settings& settings);

// True when such a message is copied into netNewsConf: the sender equals
// netAdminId (all 25 characters), the addressee begins with "ALL ", and
// the subject in upper case contains netSubject in upper case (an empty
// netSubject is in every subject).
bool QualifiesForNetNewsCopy(std::string_view subject, std::string_view to,
                             std::string_view from, const Settings& settings);

// The import's activity while it copies: kNetNewsActivityPrefix, the
// NETNEWS conference's name cut or padded to 12, " (", its number as
// decimal text and ")". (The export names the message base path instead.)
std::string NetNewsImportActivity(std::string_view conferenceName,
                                  int16_t netNewsConf);

}  // namespace velt
