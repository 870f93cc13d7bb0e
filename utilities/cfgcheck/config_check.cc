/*
 * Checks a configuration in two passes that share the state of one Checker. The first goes line by
 * line: Line() splits key and value and finds the keyword's row, and Value() reports what is wrong
 * with that line alone and remembers folders, names and conferences. The second, WholeFile(), has
 * to wait for the last line, because a later line replaces what an earlier one set; it compares
 * what was remembered with the file system, the environment and the conference table.
 * CheckConfiguration() then sorts the problems, since the second pass finds some that belong to
 * early lines.
 */
#include "utilities/cfgcheck/config_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "common/fields.h"
#include "common/numbers.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "processor/core/shared_file.h"
#include "processor/routing/name_lists.h"
#include "processor/run/config_keywords.h"
#include "processor/run/config_values.h"
#include "processor/run/host_config.h"
#include "processor/stores/message_base_header.h"
#include "processor/text/scrambled_tag.h"
#include "utilities/cfgcheck/nearest_keyword.h"
#include "utilities/shared/tool_files.h"

namespace utility {

namespace {

// Keys are at least two characters long, so "=" before the third
// character never follows one (velt ignores such a line).
constexpr size_t kFirstEqualsIndex = 2;

// A name the configuration gives, remembered with its line.
struct Named {
  // Stays 0 for a name that came from the environment and not from a line.
  int line = 0;
  std::string key;
  std::string value;
};

// The rows of velt's keyword table by their first keyword.
const std::set<std::string_view> kYesNoRows = {
    "FORCE",      "NOTAG",     "KILLQWK",
    "CKPOINTERS", "FIXZK",     "VERBOSECALLERLOG",
    "EXTENDED",   "MAKESYSOP", "CHECK_REP",
    "COMMENTS",   "DAILY"};
// Rows whose value is a list of conference numbers. ANSI also takes ALL, which Value() lets
// through before the list is read.
const std::set<std::string_view> kNumberListRows = {"PRIVATE_CONF",
                                                    "IGNORE_ECHO", "ANSI"};

// The name lists and how many entries each holds (a full list overwrites
// its last entry).
size_t ListSize(std::string_view row) {
  // The sizes are taken from velt's own lists, so the check follows when they change. One element
  // of each array is not counted: TOCAN holds 10 entries in an array of 11.
  velt::NameLists lists;
  if (row == "NAME_CHANGE") return lists.nameFrom.names.size() - 1;
  if (row == "TCAN") return lists.tcanNames.names.size() - 1;
  if (row == "TOCAN") return lists.toCanNames.names.size() - 1;
  if (row == "FRCAN" || row == "FROMCAN")
    return lists.fromCanNames.names.size() - 1;
  if (row == "PRIVATE_USER") return lists.privateUsers.names.size() - 1;
  // Zero means the row is no name list; Value() then counts nothing for it.
  return 0;
}
// FRCAN and FROMCAN fill the same list.
std::string ListOf(std::string_view row) {
  // The result is the key of listEntries_, so 6 FRCAN lines and 5 FROMCAN lines count as 11
  // entries of one list.
  return row == "FROMCAN" ? "FRCAN" : std::string(row);
}

std::string Shown(std::string_view text) {
  return "\"" + platform::HarmlessText(text) + "\"";
}

std::string N(int64_t value) { return std::to_string(value); }

// Where the text begins with what velt reads as a number.
bool BeginsWithNumber(std::string_view text) {
  // Accepts blanks, one sign, one point and then a digit: " 12", "-3" and "+.5" pass, while "",
  // "-" and "all" do not. What follows the first digit is not looked at.
  std::string t = common::TrimLeft(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i < t.size() && t[i] == '.') ++i;
  return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

// Parses what follows the first `mark`, or gives `otherwise` when the mark is absent. In "0,3:12"
// the mark ':' gives 12; in "9" the mark ',' gives the default.
int64_t NumberAfter(std::string_view value, char mark, int64_t otherwise) {
  size_t at = value.find(mark);
  if (at == std::string_view::npos) return otherwise;
  return common::ParseInteger(value.substr(at + 1));
}

// Serves for one Run(), which moves the problems out. It keeps references to the host and the
// input, so both must outlive it.
class Checker {
 public:
  Checker(ToolHost& host, const ConfigCheckInput& input)
      : host_(host), input_(input) {
    // Without a table the count stays 0, just as with an empty one; HaveTable() tells the two
    // apart.
    if (input.table)
      confCount_ =
          common::ClampInt16(static_cast<int64_t>(input.table->size()));
  }

  std::vector<ConfigProblem> Run() {
    std::vector<std::string> lines = velt::SplitTextLines(input_.configText);
    // Line numbers start at 1, as 0 is kept for problems of the whole file.
    for (size_t i = 0; i < lines.size(); ++i)
      Line(static_cast<int>(i + 1), lines[i]);
    WholeFile();
    return std::move(problems_);
  }

 private:
  void Add(int line, std::string text) {
    problems_.push_back({line, std::move(text)});
  }

  bool HaveTable() const { return input_.table.has_value(); }
  std::string TableRange() const {
    return confCount_ == 0 ? "no conferences"
                           : "conferences 0 to " + N(confCount_ - 1) + " only";
  }

  void Line(int n, const std::string& line) {
    // A comment needs its ';' in the first column. With a blank before it the line is treated as a
    // setting, and without "=" it is reported.
    if (line.empty() || line[0] == ';') return;
    if (common::Trim(line).empty()) return;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      Add(n, Shown(line) + " has no \"=\": velt ignores the line");
      return;
    }
    // The position is counted in the untrimmed line, leading blanks included: "X=1" has its "=" at
    // index 1 and ends here.
    if (equals < kFirstEqualsIndex) {
      Add(n, Shown(line) +
                 ": \"=\" before the third character, so velt ignores the "
                 "line");
      return;
    }
    // Only the left side is trimmed. A blank before "=" stays in the key and makes the lookup
    // fail, which Unknown() then explains. The value is passed on with its blanks and case.
    std::string key = common::Upper(common::TrimLeft(line.substr(0, equals)));
    std::string value = line.substr(equals + 1);
    int synonym = 0;
    const velt::KeywordRow* row = velt::FindKeyword(key, &synonym);
    if (!row) {
      Unknown(n, line, key);
      return;
    }
    // The first keyword stands for the row, so synonyms share one set of checks: ALIAS is checked
    // as NAME_CHANGE. The written keyword goes along for the report, where the reader must
    // recognise the line.
    Value(n, std::string(row->keywords[0]),
          std::string(row->keywords[static_cast<size_t>(synonym)]), value);
  }

  void Unknown(int n, const std::string& line, const std::string& key) {
    // Looks the key up again without its trailing blanks. If that finds a row, the blank was the
    // only fault and the advice can be exact; otherwise the nearest keyword is offered and the
    // blank is mentioned as a further fault.
    std::string bare = common::TrimRight(key);
    if (bare != key && velt::FindKeyword(bare, nullptr)) {
      Add(n, Shown(line) + ": the blank before \"=\" makes the key " +
                 Shown(key) + " unknown, so velt ignores the line (write " +
                 platform::HarmlessText(bare) + "=)");
      return;
    }
    std::string text =
        Shown(line) + ": velt knows no key " + Shown(bare) +
        " and ignores the line (nearest keyword: " + NearestKeyword(bare) + ")";
    if (bare != key) text += "; a blank before \"=\" is part of the key too";
    Add(n, text);
  }

  // The value of a keyword velt knows; `row` names its row, `keyword` is
  // the one written.
  void Value(int n, const std::string& row, const std::string& keyword,
             const std::string& value) {
    std::string kv =
        platform::HarmlessText(keyword) + "=" + platform::HarmlessText(value);
    int16_t number = velt::NumberValue(value);
    // YesNo() gives 3 for a value that is neither yes nor no, and 1 for yes.
    if (kYesNoRows.count(row) && velt::YesNo(value) == 3)
      Add(n, kv + ": " + Shown(value) +
                 " is neither yes nor no (Y..., N..., ON, OFF); velt does not "
                 "take it as yes");
    // The prefix is compared in the case written, so "ANSI=all" is not let through and is read as
    // a list.
    if (kNumberListRows.count(row) &&
        !(row == "ANSI" && value.substr(0, 3) == "ALL"))
      NumberList(n, kv, row, value);
    // The count goes up only for rows that are name lists, because the size is tested first.
    // Comparing for equality reports the overflow once: with 10 entries the 11th line matches 10 +
    // 1, and the 12th no longer does.
    if (size_t size = ListSize(row);
        size > 0 && ++listEntries_[ListOf(row)] == static_cast<int>(size) + 1)
      Add(n, kv + ": the list holds " + N(static_cast<int64_t>(size)) +
                 " entries, so this one and each after it replaces the last");

    if (row == "VTAG" && common::Upper(value) != "ORIGIN" &&
        velt::YesNo(value) == 3) {
      Add(n, kv + ": " + Shown(value) +
                 " is none of Y, N, ON, OFF, ORIGIN; the tag line style stays "
                 "as it was");
    } else if (row == "NAME_CHANGE" && value.find(',') == std::string::npos) {
      Add(n, kv + ": no \",\" between the two names; velt stops at this line "
                  "(error code 5)");
    } else if (row == "CONVERT") {
      Convert(n, kv, value);
    } else if (row == "NODE" && (number < 0 || number > 99)) {
      Add(n, kv + ": node " + N(number) +
                 " is outside 0 to 99, so velt uses node 0");
    } else if (row == "NETADMIN" || row == "NETNEWS") {
      Conference(n, kv, row, number);
    } else if (row == "ZKKEY") {
      // Each ZKKEY line replaces the verdict of the one before, so a bad key after a good one
      // leaves none.
      zkKey_ = velt::ParseScrambleKey(value).has_value();
      if (!zkKey_)
        Add(n, kv + ": not 144 hexadecimal digits; velt shows \"Invalid ZKKEY "
                    "in cfg\" and FIXZK does nothing");
    } else if (row == "FIXZK") {
      // Holds the line number as well as the state: a later FIXZK that is not yes sets it back to
      // 0. Whether a key is there is only asked in WholeFile(), as ZKKEY may come after FIXZK.
      fixZk_ = velt::YesNo(value) == 1 ? n : 0;
    } else if (row == "SYSOP") {
      localSysop_ = velt::UpperValue(value);
    } else if (row == "HOST_SYSOP") {
      hostSysop_ = velt::UpperValue(value);
    } else if (row == "WORKDIR") {
      workDir_ = {n, keyword, velt::UpperValue(value)};
    } else if (row == "QWK") {
      std::string path = velt::UpperValue(value);
      // The path ends at the first ';', so "AFILE;comment" is checked as "AFILE".
      path = path.substr(0, path.find(';'));
      qwkPath_ = {n, keyword, path};
    } else if (row == "REPLOC") {
      repDir_ = {n, keyword, velt::UpperTrimmed(value)};
    } else if (row == "NETUSER") {
      std::string name = velt::UpperValue(value);
      // NONE is stored as an empty name, which WholeFile() skips just as if no NETUSER line had
      // been given.
      netUser_ = {n, keyword, name == "NONE" ? std::string() : name};
    } else if (row == "CALLERLOG" || row == "SUPERLOG" || row == "CONFREPORT") {
      // For these rows only the drive letter is checked; whether the file exists is not asked.
      Drive({n, keyword, velt::UpperTrimmed(value)});
    }
  }

  void NumberList(int n, const std::string& kv, const std::string& row,
                  std::string_view value) {
    // Read as velt reads it: as if the value ended in ",", up to the first
    // empty element.
    for (size_t start = 0; start <= value.size();) {
      // Without a further comma the element runs to the end of the value. For "1,3" the second
      // element ends at 3, start becomes 4 and the loop is over.
      size_t comma = std::min(value.find(',', start), value.size());
      std::string_view element = value.substr(start, comma - start);
      if (element.empty()) {
        // An empty element is reported only when it cuts something off. "1,,3" leaves ",3" and is
        // named; "1," leaves nothing and "1,," only a comma, so both pass.
        if (!common::Trim(value.substr(start)).empty() &&
            common::Trim(value.substr(start)) != ",")
          Add(n, kv + ": velt stops reading the list at the empty element; "
                      "what follows it is not used");
        return;
      }
      int64_t conf = common::ParseInteger(element);
      // Asked before the range, because a word is read as 0 and would pass as an existing
      // conference.
      if (!BeginsWithNumber(element)) {
        std::string hint = row == "ANSI" && common::Upper(element) == "ALL"
                               ? " (ALL works only in upper case)"
                               : "";
        Add(n, kv + ": " + Shown(element) +
                   " is no number, so velt reads it as conference 0" + hint);
      } else if (HaveTable() && (conf < 0 || conf >= confCount_)) {
        Add(n, kv + ": VELTCONF has " + TableRange() +
                   ", so velt skips conference " + N(conf));
      }
      start = comma + 1;
    }
  }

  void Convert(int n, const std::string& kv, const std::string& value) {
    int64_t local = common::ParseInteger(value);
    // Without a comma the host conference is the local one: "CONVERT=2" exchanges local 2 as host
    // 2.
    int16_t host = common::ClampInt16(NumberAfter(value, ',', local));
    int64_t tag = NumberAfter(value, ':', 0);
    // A number equal to the count does not stop velt, only a greater one does. With 4 conferences,
    // 0 to 3, the value 4 is reported further down as having no message base, while 9 ends here
    // and is not remembered as exchanged.
    if (local < 0 || (HaveTable() && local > confCount_)) {
      // NumberText puts a blank before a number that is not negative, so 9 shows as "high! - 9"
      // and -1 as "high! --1".
      Add(n, kv + ": VELTCONF has " + TableRange() +
                 "; velt stops at this line (\"Conference number too high! -" +
                 common::NumberText(static_cast<double>(local)) + "\")");
      return;
    }
    if (HaveTable() && local == confCount_)
      Add(n, kv + ": VELTCONF has " + TableRange() + ", so local conference " +
                 N(local) + " has no message base");
    if (tag < 0 || tag > 9)
      Add(n, kv + ": tag line " + N(tag) +
                 " is outside 0 to 9, so velt uses tag line 0");
    // The last CONVERT line of a conference replaces the earlier ones. A negative host number is
    // stored too, and WholeFile() then leaves the conference out.
    exchanged_[local] = {n, host};
  }

  void Conference(int n, const std::string& kv, const std::string& row,
                  int16_t number) {
    std::string which = row == "NETADMIN" ? "NetAdmin" : "NetNEWS";
    if (number < 0 || (HaveTable() && number > confCount_)) {
      Add(n, kv + ": conference " + N(number) +
                 " is not in VELTCONF; velt shows \"  Invalid " + which +
                 " in cfg\" and uses conference 0");
      // Velt falls back to conference 0, so that is the one whose message base WholeFile() will
      // look at.
      confRows_[row] = {n, 0};
      return;
    }
    if (HaveTable() && number == confCount_)
      Add(n, kv + ": VELTCONF has " + TableRange() + ", so conference " +
                 N(number) + " has no message base");
    confRows_[row] = {n, number};
  }

  // True when the name can be reached: its drive letter, if any, has its
  // DOSDRIVE_x; otherwise the problem is added.
  bool Drive(const Named& name, const std::string& what = {}) {
    std::optional<char> letter =
        platform::UnmappedDriveLetter(name.value, host_.env);
    if (!letter) return true;
    Add(name.line, (what.empty() ? platform::HarmlessText(name.key) + "=" +
                                       platform::HarmlessText(name.value)
                                 : what) +
                       ": drive " + std::string(1, *letter) + ": needs " +
                       platform::DriveVariable(*letter) + ", which is not set");
    return false;
  }

  void Folder(const Named& name, const std::string& what,
              const std::string& otherwise) {
    // An unmapped drive is reported by Drive() alone; going on would name the same folder a second
    // time as not found.
    if (!Drive(name, what)) return;
    std::string why = "not found";
    std::optional<platform::FileKind> kind =
        KindOfName(host_.files, name.value, &why);
    if (kind == platform::FileKind::kDirectory) return;
    // Something is there under this name but it is no directory, so the reason from the lookup
    // gives way to this one.
    if (kind) why = "not a folder";
    Add(name.line,
        what + ": " + platform::HarmlessText(why) + "; " + otherwise);
  }

  // The first source that is not empty decides, even when its folder is missing: with QWORKDIR
  // naming a missing folder, a good TMP is not tried. When no source is set, nothing is checked.
  void WorkFolder() {
    if (!workDir_.value.empty()) {
      Folder(workDir_, "the work folder " + Shown(workDir_.value),
             "velt warns and works in the current folder");
      return;
    }
    // Without WORKDIR the environment decides, QWORKDIR first.
    for (const char* var : {"QWORKDIR", "TEMP", "TMP"}) {
      std::string v = host_.env.Get(var).value_or("");
      if (v.empty()) continue;
      Folder({0, var, v},
             "the work folder " + Shown(v) + " (from " + var +
                 ", as WORKDIR is not set)",
             "velt warns and works in the current folder");
      return;
    }
  }

  void MessageBase(int line, int64_t conf, const std::string& why) {
    // Numbers outside the table are passed over quietly, because the line that gave them has
    // already been reported.
    if (!HaveTable() || conf < 0 || conf >= confCount_) return;
    const conftable::ConferenceEntry& e =
        (*input_.table)[static_cast<size_t>(conf)];
    std::string what = "conference " + N(conf) + " (" +
                       platform::HarmlessText(common::TrimRight(e.Name())) +
                       ", " + why + ")";
    std::string path = e.TrimmedPath();
    if (path.empty()) {
      Add(line, what + " has no message base in VELTCONF");
      return;
    }
    Named base{line, "", path};
    // The checks go from drive to file, header and index, and stop at the first failure, so one
    // base yields at most one problem.
    if (!Drive(base, what + ": its message base " + Shown(path))) return;
    std::optional<platform::FileKind> kind = KindOfName(host_.files, path);
    if (kind != platform::FileKind::kRegular) {
      Add(line, what + ": its message base " + Shown(path) +
                    (kind ? " is not a file" : " does not exist"));
      return;
    }
    std::string header;
    // A base that cannot be opened counts as 0 bytes and gets the same report as one that is too
    // short.
    if (ReadHeader(path, &header) < velt::kBaseRecordSize) {
      Add(line, what + ": its message base " + Shown(path) +
                    " is shorter than its header record; velt takes it for "
                    "missing");
      return;
    }
    if (KindOfName(host_.files, path + ".ndx") != platform::FileKind::kRegular)
      Add(line, what + ": the index " + Shown(path + ".ndx") +
                    " of its message base does not exist");
  }

  // The first record of a file (the base header), without reading the rest.
  size_t ReadHeader(const std::string& name, std::string* bytes) {
    std::unique_ptr<platform::File> f;
    if (!host_.files.Open(name, platform::Access::kRead, false, &f).ok())
      return 0;
    // The buffer gets its full size first, as the read goes straight into it. The caller only
    // compares the number of bytes read with the record size.
    bytes->assign(velt::kBaseRecordSize, '\0');
    size_t got = 0;
    f->ReadAt(0,
              std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes->data()),
                                 bytes->size()),
              &got);
    return got;
  }

  // Needs the remembered values of the whole configuration, so it runs after the last line. An
  // empty name means that nothing was given, and its check is skipped.
  void WholeFile() {
    if (localSysop_.empty() || hostSysop_.empty())
      Add(0, std::string(localSysop_.empty() && hostSysop_.empty()
                             ? "no SYSOP= and no HOSTSYSOP= line"
                         : localSysop_.empty() ? "no SYSOP= line"
                                               : "no HOSTSYSOP= line") +
                 " with a name; velt stops (\"Missing SYSOP= or HOSTSYSOP= "
                 "in CFG!\")");
    if (fixZk_ && !zkKey_)
      Add(fixZk_, "FIXZK is on, but without a valid ZKKEY= it does nothing");
    WorkFolder();
    if (!qwkPath_.value.empty())
      Folder(qwkPath_, "the QWK folder " + Shown(qwkPath_.value),
             "velt finds no mail packet there");
    if (!repDir_.value.empty())
      Folder(repDir_, "the reply packet folder " + Shown(repDir_.value),
             "velt cannot write the reply packet there");
    // The drive is tried first, so a missing DOSDRIVE_x is not followed by a second report about
    // the file.
    if (!netUser_.value.empty() && Drive(netUser_) &&
        KindOfName(host_.files, netUser_.value) != platform::FileKind::kRegular)
      Add(netUser_.line, "the node status file " + Shown(netUser_.value) +
                             " does not exist; velt warns (\"  Invalid "
                             "NETUSER= in config file\")");
    for (const auto& [local, mapping] : exchanged_)
      if (mapping.second >= 0)
        MessageBase(mapping.first, local,
                    "exchanged as host conference " + N(mapping.second));
    // NETADMIN and NETNEWS conferences receive mail even when they are not
    // exchanged; an exchanged one has been checked above.
    for (const auto& [row, at] : confRows_) {
      // The test matches the loop above: a conference counts as checked only if it is mapped to a
      // host number of 0 or more. One switched off with "2,-1" is therefore still checked here
      // when NETADMIN or NETNEWS names it.
      auto mapped = exchanged_.find(at.second);
      if (mapped == exchanged_.end() || mapped->second.second < 0)
        MessageBase(at.first, at.second, row);
    }
  }

  ToolHost& host_;
  const ConfigCheckInput& input_;
  int16_t confCount_ = 0;
  std::vector<ConfigProblem> problems_;

  std::string localSysop_, hostSysop_;
  Named workDir_, qwkPath_, repDir_, netUser_;
  int fixZk_ = 0;  // the line that turned FIXZK on
  bool zkKey_ = false;
  // Entries seen so far for each name list, under the name ListOf() gives.
  std::map<std::string, int> listEntries_;
  // Local conference -> {line, host conference} of its last CONVERT line.
  std::map<int64_t, std::pair<int, int64_t>> exchanged_;
  // NETADMIN and NETNEWS -> {line, conference}.
  std::map<std::string, std::pair<int, int64_t>> confRows_;
};

}  // namespace

std::vector<ConfigProblem> CheckConfiguration(ToolHost& host,
                                              const ConfigCheckInput& input) {
  std::vector<ConfigProblem> problems = Checker(host, input).Run();
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ConfigProblem& a, const ConfigProblem& b) {
                     return (a.line == 0 ? INT32_MAX : a.line) <
                            (b.line == 0 ? INT32_MAX : b.line);
                   });
  return problems;
}

}  // namespace utility
