/*
 * Decides from the conference number, subject and header names whether a stored message also goes
 * to the main or the NETNEWS conference, and words the activity text for the latter.
 */
#include "processor/routing/routing_copies.h"

#include "common/fields.h"

namespace velt {

bool IsAdminSubject(std::string_view subject) {
  return subject.starts_with("~~");
}

bool QualifiesForMainCopy(int conference, std::string_view subject,
                          std::string_view to, std::string_view from,
                          const Settings& settings) {
  if (conference == 0 || !IsAdminSubject(subject)) return false;
  // The host sysop is matched as a prefix, but netAdminId must equal the whole field, padding
  // included.
  bool admin =
      from.starts_with(settings.hostSysop) || from == settings.netAdminId;
  return admin && (to.starts_with("ALL ") || to.starts_with("SYSOP  "));
}

bool MakesNetNewsCopies(int conference, const Settings& settings) {
  // The first test keeps a negative conference number from matching a negative netAdminConf, and
  // the last prevents copying a conference into itself.
  return conference >= 0 && conference == settings.netAdminConf &&
         settings.netNewsConf >= 0 && settings.netNewsConf != conference;
}

bool QualifiesForNetNewsCopy(std::string_view subject, std::string_view to,
                             std::string_view from, const Settings& settings) {
  return from == settings.netAdminId && to.starts_with("ALL ") &&
         common::Upper(subject).find(common::Upper(settings.netSubject)) !=
             std::string::npos;
}

std::string NetNewsImportActivity(std::string_view conferenceName,
                                  int16_t netNewsConf) {
  return std::string(kNetNewsActivityPrefix) +
         common::PadRight(conferenceName, 12) + " (" +
         std::to_string(netNewsConf) + ")";
}

}  // namespace velt
