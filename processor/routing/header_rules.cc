/*
 * Rewrites the addressee and sender of a message in place and reports in MessageFlags what was
 * done. Import and export share the trash-can and name-change steps but place the sysop rules
 * differently: import applies them first, export last. Each step sees the names as the one before
 * left them, so the order is part of the result. Replacements are padded to 25 again because the
 * list comparisons are exact.
 */
#include "processor/routing/header_rules.h"

#include <algorithm>

#include "common/fields.h"

namespace velt {

namespace {

template <size_t N>
bool Listed(const NameList<N>& list, std::string_view name) {
  // Entries start at 1 and the array has N + 1 slots, so capping the count at N keeps the index
  // inside it.
  int used = std::min<int>(list.count, static_cast<int>(N));
  for (int i = 1; i <= used; ++i)
    if (list.names[static_cast<size_t>(i)] == name) return true;
  return false;
}

// Asked for every message: most boards keep no trash-can lists and no
// name changes, and then there is nothing to compare.
bool HasTrashCans(const NameLists& names) {
  return names.tcanNames.count > 0 || names.toCanNames.count > 0 ||
         names.fromCanNames.count > 0;
}
bool HasNameChanges(const NameLists& names) {
  return names.nameFrom.count > 0 && names.nameTo.count > 0;
}

// Puts `value` into a name field, 25 wide; true (for the changed flag).
bool Replace(std::string& field, std::string_view value) {
  field = common::PadRight(value, kPersonNameWidth);
  return true;
}

}  // namespace

bool IsTrashCanned(std::string_view to, std::string_view from,
                   const NameLists& names) {
  if (!HasTrashCans(names)) return false;
  return Listed(names.tcanNames, to) || Listed(names.tcanNames, from) ||
         Listed(names.toCanNames, to) || Listed(names.fromCanNames, from);
}

bool ApplyNameChanges(std::string& to, std::string& from,
                      const NameLists& names) {
  bool changed = false;
  // A pair needs an entry in both lists. The array size less one is the last valid index, as slot
  // 0 is not used.
  int pairs =
      std::min<int>({names.nameFrom.count, names.nameTo.count,
                     static_cast<int>(names.nameFrom.names.size()) - 1});
  for (int i = 1; i <= pairs; ++i) {
    const std::string& old = names.nameFrom.names[static_cast<size_t>(i)];
    const std::string& now = names.nameTo.names[static_cast<size_t>(i)];
    // Replace returns true, so these assignments can set the flag but never clear it. With the
    // pairs A to B and then B to C, A ends as C; in the opposite order it ends as B.
    if (to == old) changed = Replace(to, now);
    if (from == old) changed = Replace(from, now);
  }
  return changed;
}

MessageFlags ApplyImportHeaderRules(std::string& to, std::string& from,
                                    const Settings& settings,
                                    const NameLists& names) {
  MessageFlags flags;
  // The two blanks keep out longer names: "SYSOP SMITH" has only one blank after SYSOP and stays
  // as it is.
  if (to.starts_with("SYSOP  "))
    flags.changed = Replace(to, settings.hostSysop);
  if (from.starts_with("SYSOP  "))
    flags.changed = Replace(from, settings.hostSysop);
  // Works on the result of the rule above, so a hostSysop that begins with localSysop is turned
  // back into "SYSOP" here.
  if (settings.makeSysop == 1) {
    for (std::string* name : {&to, &from}) {
      if (name->starts_with(settings.localSysop)) {
        flags.changed = Replace(*name, "SYSOP");
        flags.madeSysop = true;
      }
    }
  }
  if (HasTrashCans(names)) flags.trash = IsTrashCanned(to, from, names);
  // The flag is only ever set here, because the sysop rules may already have set it; assigning the
  // result could lose that.
  if (HasNameChanges(names) && ApplyNameChanges(to, from, names))
    flags.changed = true;
  return flags;
}

MessageFlags ApplyExportHeaderRules(std::string& to, std::string& from,
                                    const Settings& settings,
                                    const NameLists& names) {
  MessageFlags flags;
  if (HasTrashCans(names)) flags.trash = IsTrashCanned(to, from, names);
  // A plain assignment is enough, since nothing has set the flag yet on export.
  if (HasNameChanges(names)) flags.changed = ApplyNameChanges(to, from, names);
  // Coming after the name changes, this also catches a name that a pair has just turned into
  // "SYSOP".
  if (to.starts_with("SYSOP")) flags.changed = Replace(to, settings.localSysop);
  if (from.starts_with("SYSOP"))
    flags.changed = Replace(from, settings.localSysop);
  return flags;
}

}  // namespace velt
