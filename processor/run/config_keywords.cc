/*
 * Turns a keyword from a configuration line into the code that applies its value. Small factory
 * functions each build a closure for one kind of value, which either stores into a Settings member
 * or list chosen when the table is built, or hands the value to an action defined elsewhere.
 * KeywordTable ties these closures to their synonyms, and FindKeyword searches it and returns the
 * row together with the position of the synonym that matched. The caller passes that position back
 * to the row's apply, where the numbered tag lines use it as their slot. The table holds no state
 * of a run: changes go through the Run given to apply.
 */
#include "processor/run/config_keywords.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/fields.h"
#include "processor/routing/settings.h"
#include "processor/run/conference_maps.h"
#include "processor/run/config_actions.h"
#include "processor/run/config_lists.h"
#include "processor/run/config_values.h"
#include "processor/run/host_config.h"
#include "processor/run/run_state.h"
#include "processor/run/superlog.h"
#include "processor/run/tag_lines.h"

namespace velt {

namespace {

using Apply = std::function<void(Run&, std::string_view, int)>;
using Text = std::string Settings::*;
using Flag = int16_t Settings::*;
using Tags = std::array<std::string, 10> Settings::*;

// The value kinds that only store.
Apply AsWritten(Text field) {
  // The closure keeps a pointer to member and not an address, so one table serves whichever Run is
  // passed in. The view is copied into a string because the setting outlives the line it was read
  // from.
  return [field](Run& run, std::string_view v, int) {
    run.config.settings.*field = std::string(v);
  };
}
Apply Upper(Text field) {
  return [field](Run& run, std::string_view v, int) {
    run.config.settings.*field = UpperValue(v);
  };
}
Apply UpperTrim(Text field) {
  return [field](Run& run, std::string_view v, int) {
    run.config.settings.*field = UpperTrimmed(v);
  };
}
Apply YesNoOf(Flag field) {
  return [field](Run& run, std::string_view v, int) {
    run.config.settings.*field = YesNo(v);
  };
}
Apply RecognisedYesNo() {
  // The result of YesNo is dropped on purpose: the row exists so that FindKeyword finds the key,
  // and no setting changes.
  return [](Run&, std::string_view v, int) { YesNo(v); };
}
// Tag line `entry` as written; entry -1 takes the slot from the keyword
// (TAG0..TAG9, HTAG0..HTAG9).
Apply TagLine(Tags list, int entry) {
  // With entry 0 the synonym is ignored, so ORIGIN and TAG both write slot 0, the same slot as
  // TAG0, and the later line wins. With entry -1, TAG3 matches at position 3 and writes slot 3.
  // The slot is not range checked, so a row built with -1 may have at most ten keywords, listed in
  // slot order.
  return [list, entry](Run& run, std::string_view v, int synonym) {
    (run.config.settings.*
     list)[static_cast<size_t>(entry >= 0 ? entry : synonym)] = std::string(v);
  };
}
// N is deduced from the member, so name lists of different capacities can share this one factory.
template <size_t N>
Apply NameEntryTo(NameList<N> NameLists::*list) {
  return [list](Run& run, std::string_view v, int) {
    AddNameEntry(run.config.names.*list, v);
  };
}
Apply NumberListFlag(int16_t bit) {
  // The flag bit is fixed when the row is built, which lets PRIVATE_CONF and IGNORE_ECHO share one
  // list reader and differ only in the bit they set.
  return [bit](Run& run, std::string_view v, int) {
    FlagListedConferences(run, v, bit);
  };
}
// Actions take no synonym, so this wrapper drops it to fit them to the common apply signature. An
// action therefore cannot tell which keyword was written.
Apply Action(void (*act)(Run&, std::string_view)) {
  return [act](Run& run, std::string_view v, int) { act(run, v); };
}

constexpr int kBySynonym = -1;

}  // namespace

// The table is built on the first call and lives until the program ends, so row pointers from
// FindKeyword stay valid. A keyword entered in two rows would only reach the first of them. A new
// row also needs its counterpart at the same position in the table's test.
const std::vector<KeywordRow>& KeywordTable() {
  using S = Settings;
  // One row per line, in the order the rows are tried.
  // clang-format off
  static const std::vector<KeywordRow> table = {
      {{"VTAG", "VELTTAG", "VELT_TAG", "V_TAG"}, Action(SetTagStyle)},
      {{"BBSKEY", "BBS_KEY", "BBS_KEYCODE", "KEYCODE"}, Action(SetNetTagChar)},
      {{"REPLY_PROCESS", "REPLYPROCESS"}, Action(SetReplyProcess)},
      {{"NAME_CHANGE", "CHANGE_NAME", "HANDLE", "ALIAS"}, Action(AddNameChange)},
      {{"CONVERT", "CONFERENCE", "CONF"}, Action(MapConference)},
      {{"HOST_SYSOP", "HOSTSYSOP"}, Upper(&S::hostSysop)},
      {{"SYSOP", "LOCALSYSOP", "LOCAL_SYSOP"}, Upper(&S::localSysop)},
      {{"HOST_ORIGIN", "HOST_TAG", "HOST_TAGLINE", "HOSTORIGIN", "HOSTTAG"}, TagLine(&S::hostTags, 0)},
      {{"ORIGIN", "TAG", "TAGLINE", "LOCALTAG", "LOCAL_TAG"}, TagLine(&S::localTags, 0)},
      {{"PKARC", "PKPAK", "ARC", "PAK", "PKZIP", "ZIP", "COMPRESS"}, AsWritten(&S::compressCmd)},
      {{"PKXARC", "PKUNPAK", "UNARC", "UNPAK", "PKUNZIP", "UNZIP", "UNCOMPRESS"}, AsWritten(&S::uncompressCmd)},
      {{"WORKDIR"}, Upper(&S::workDir)},
      {{"SEND_PRIVATE", "PRIVATE", "SENDPRIVATE"}, Action(SetSendPrivate)},
      {{"NODE", "PCB_NODE", "NODE_NUMBER", "PCBNODE", "NODENUMBER"}, Action(SetNodeNumber)},
      {{"NETUSER", "NETUSERS", "NETDATA", "USERNET", "NETINFO"}, Action(SetNetUserFile)},
      {{"QWK", "QWKS", "QWKPATH", "QWK_PATH", "QWKPACKETS", "QWK_PACKETS"}, Action(SetQwkPath)},
      {{"ARCHIVE"}, Action(SetArchive)},
      {{"TCAN", "TRASHCAN", "TRASH", "BADUSER", "BAD_USER"}, NameEntryTo(&NameLists::tcanNames)},
      {{"TOCAN", "TRASHCAN_TO", "TO_TCAN"}, NameEntryTo(&NameLists::toCanNames)},
      {{"FRCAN", "TRASHCAN_FROM"}, NameEntryTo(&NameLists::fromCanNames)},
      {{"FROMCAN", "FROM_TCAN"}, NameEntryTo(&NameLists::fromCanNames)},
      {{"FORCE", "FORCE_TAG", "FORCETAG"}, YesNoOf(&S::forceTag)},
      {{"NOTAG", "FORCE_NO_TAG", "FORCENOTAG"}, YesNoOf(&S::noTag)},
      {{"PRIVATE_CONF", "PRIVATECONF"}, NumberListFlag(CF_PRIVATE)},
      {{"IGNORE_ECHO", "IGNOREECHO"}, NumberListFlag(CF_IGNORE_ECHO)},
      {{"PRIVATE_USER", "SPECIAL_USER", "PRIVATE_MAIL", "PRIVATEMAIL", "PRIVATEUSER", "SPECIALUSER"}, NameEntryTo(&NameLists::privateUsers)},
      {{"KILLQWK", "KILL_QWK", "DELETEQWK", "DELETE_QWK"}, YesNoOf(&S::killQwk)},
      {{"DUPCHECK", "DUP_CHECK"}, YesNoOf(&S::dupCheck)},
      {{"IMPORTJOURNAL", "IMPORT_JOURNAL"}, YesNoOf(&S::importJournal)},
      {{"REPLOC", "REPPATH", "REP_PATH", "REPDIR", "REP_DIR"}, Action(SetRepDir)},
      {{"NETADMIN", "NET_ADMIN", "NET_ADMIN_CONF"}, Action(SetNetAdminConf)},
      {{"NETNEWS", "NET_NEWS", "NET_NEWS_CONF"}, Action(SetNetNewsConf)},
      {{"NETADMIN_ID", "NETADMIN_NAME", "NET_ADMIN_NAME", "NET_ADMIN_ID", "NETADMINID"}, Action(SetNetAdminId)},
      {{"NETSUBJECT", "NET_SUBJECT"}, UpperTrim(&S::netSubject)},
      {{"CONFREPORT", "CONF_REPORT", "REPORT_FILE", "REPORTFILE"}, UpperTrim(&S::reportFile)},
      {{"SUPERLOG", "ALLMESSAGELOG"}, Action(OpenSuperLog)},
      {{"CKPOINTERS", "CHECKPOINTERS", "CHECK_POINTERS"}, YesNoOf(&S::ckPointers)},
      {{"FIXZK", "FIX_ZK_TAGS"}, YesNoOf(&S::fixZkTags)},
      {{"RUN"}, Action(RunConfigCommand)},
      {{"TAG0", "TAG1", "TAG2", "TAG3", "TAG4", "TAG5", "TAG6", "TAG7", "TAG8", "TAG9"}, TagLine(&S::localTags, kBySynonym)},
      {{"HTAG0", "HTAG1", "HTAG2", "HTAG3", "HTAG4", "HTAG5", "HTAG6", "HTAG7", "HTAG8", "HTAG9"}, TagLine(&S::hostTags, kBySynonym)},
      {{"CALLERLOG", "CALLER_LOG", "CALLERS"}, UpperTrim(&S::callerLogPath)},
      {{"VERBOSECALLERLOG", "VERBOSE_CALLER_LOG", "LONG_CALLER_LOG", "LONGCALLER"}, YesNoOf(&S::verboseCallerLog)},
      {{"EXTENDED", "EXTENDED_CONFS", "EXTENDEDCONFS"}, RecognisedYesNo()},
      {{"MAKESYSOP", "MAKE_SYSOP"}, YesNoOf(&S::makeSysop)},
      {{"CHECK_REP", "CHECKREP"}, YesNoOf(&S::checkRep)},
      {{"ANSI", "ALLOW_ANSI", "ANSICONF"}, Action(FlagAnsiConferences)},
      {{"COMMENTS", "SENDCOMMENTS", "SEND_COMMENTS"}, YesNoOf(&S::sendComments)},
      {{"DAILY", "DAILYLOG", "DAILY_LOG"}, YesNoOf(&S::dailyLog)},
      {{"TCANTAG", "TCAN_TAG"}, Action(SetTcanTag)},
      {{"ZKKEY", "ZK_KEY"}, Action(SetScrambleKey)},
  };
  // clang-format on
  return table;
}

// The comparison is exact, so the key must already be in upper case and free of blanks. "TAG3"
// yields the row starting with TAG0 and position 3, while "TAG" yields the ORIGIN row and position
// 1.
const KeywordRow* FindKeyword(std::string_view key, int* synonym) {
  for (const KeywordRow& row : KeywordTable()) {
    for (size_t i = 0; i < row.keywords.size(); ++i) {
      if (row.keywords[i] == key) {
        // Callers that do not need the position may pass null. Without a match the variable is
        // left as it was, so it must not be read after a null result.
        if (synonym) *synonym = static_cast<int>(i);
        return &row;
      }
    }
  }
  return nullptr;
}

}  // namespace velt
