/*
 * Lists the message file of a QWK or reply packet. RunQwklist reads the named file,
 * ReadMessageFile either takes those bytes as the message file or unpacks the archive and picks
 * the message file out of it, and the walk and the listing then work the same for both. A damaged
 * packet is still listed and changes only the exit status; a packet that yields no message file
 * ends with an error and no listing.
 */
#include "utilities/qwklist/qwklist_tool.h"

#include "common/fields.h"
#include "platform/cp437.h"
#include "processor/stores/qwk_walk.h"
#include "utilities/qwklist/packet_listing.h"
#include "utilities/shared/packets.h"
#include "utilities/shared/scratch_folder.h"
#include "utilities/shared/tool_args.h"
#include "utilities/shared/tool_files.h"

namespace utility {

namespace {

constexpr const char* kTool = "velt-qwklist";
constexpr const char* kHelp =
    "Usage: velt-qwklist [--headers] PACKET\n"
    "\n"
    "Lists a QWK mail packet or reply packet: block 1 (and whether velt\n"
    "IMPORT takes a packet of that kind), then each message's header\n"
    "fields (status, number field, conference, date, names, subject,\n"
    "reference, tag flag) and its text. It changes no file.\n"
    "\n"
    "  PACKET     a .QWK or .REP packet, unpacked with the shipped PKUNZIP\n"
    "             into a temporary folder that is removed afterwards; or a\n"
    "             bare message file: MESSAGES.DAT, or a reply packet's\n"
    "             HOSTID.MSG. A DOS name (found under DOSDRIVE_x as velt\n"
    "             finds it) or a Linux path.\n"
    "  --headers  leave the message texts out\n"
    "  --help     show this text\n"
    "\n"
    "Exit status: 0 listed, 1 the packet is damaged (a block count below 1,\n"
    "a message cut short, a partial block; the notes say which), 2 the\n"
    "packet cannot be read or the command line is wrong.\n";

// What ReadMessageFile hands back. The name is the message file's own, not the archive's, because
// its ending decides whether the packet is a reply.
struct MessageFile {
  std::string bytes;
  std::string name;
  bool netflags = false;
};

// Whether a non-empty NETFLAGS.DAT is in `dosFolder` (as velt's existence
// test would find it).
bool NetflagsIn(ToolHost& host, const std::string& dosFolder) {
  std::string bytes;
  // The name is appended as it is, so the folder must end in a separator or be empty. A file that
  // cannot be read counts as absent.
  return ReadWholeFile(host.files, dosFolder + "NETFLAGS.DAT", &bytes).ok() &&
         !bytes.empty();
}

// The message file of the packet `name`, whose bytes are `packet`; false
// (with *error) when it cannot be had.
bool ReadMessageFile(ToolHost& host, const std::string& name,
                     std::string packet, MessageFile* out, std::string* error) {
  // Anything that is not a ZIP archive is taken for a bare message file without a further test;
  // the walk shows what it holds.
  if (!IsZipArchive(packet)) {
    out->bytes = std::move(packet);
    out->name = BaseName(name);
    // Cutting off the base name keeps the separator: "mail/MESSAGES.DAT" has 17 characters, less
    // 12 leaves "mail/". A bare name leaves an empty folder.
    std::string folder = name.substr(0, name.size() - out->name.size());
    out->netflags = NetflagsIn(host, folder);
    return true;
  }
  // The unpacked files live in this folder, so their bytes must be read into *out before the
  // function returns.
  ScratchFolder scratch;
  // A failed scratch folder also gives an empty name, so one test catches both failures.
  std::string folder = scratch.ok() ? scratch.Subfolder("packet") : "";
  if (folder.empty()) {
    *error = "no temporary folder to unpack it in";
    return false;
  }
  std::string archive;
  // The packet may have been given as a DOS name, so the unpacker gets the resolved host path.
  platform::Status st = host.files.HostPath(name, &archive);
  if (!st.ok()) {
    *error = FailureText(st);
    return false;
  }
  ArchiverRun run =
      Unpack(host, archive, folder, scratch.path() + "/unpack.log");
  // Success is judged by whether a message file came out, not by the unpacker's status. A nonzero
  // status only adds its output to the error when nothing was found.
  std::string found = FindMessageFile(folder, BaseName(name));
  if (found.empty()) {
    *error = "it holds no MESSAGES.DAT and no .MSG file";
    if (run.status != 0)
      *error += "; PKUNZIP said:\n" + common::TrimRightSpace(run.output);
    return false;
  }
  st = ReadWholeFile(host.files, found, &out->bytes);
  if (!st.ok()) {
    *error = BaseName(found) + ": " + FailureText(st);
    return false;
  }
  out->name = BaseName(found);
  out->netflags = NetflagsIn(host, folder + "/");
  return true;
}

bool EndsWithMsg(const std::string& name) {
  // The length test must come first: for a shorter name, size() - 4 would wrap around and substr
  // would throw.
  return name.size() >= 4 &&
         common::Upper(name.substr(name.size() - 4)) == ".MSG";
}

}  // namespace

int RunQwklist(ToolHost& host, const std::vector<std::string>& words) {
  ToolArgs args;
  if (std::optional<int> end = StartTool(
          host, {kTool, kHelp, {"--headers"}, {}, 1, "name one packet"}, words,
          &args))
    return *end;
  const std::string& name = args.operands[0];
  std::string shownName = platform::HarmlessText(name);

  std::string packet;
  platform::Status st = ReadWholeFile(host.files, name, &packet);
  if (!st.ok()) {
    ToolError(host, kTool, name + ": " + FailureText(st));
    return kExitTrouble;
  }
  MessageFile file;
  std::string error;
  // The bytes are moved to spare a copy of the whole packet, so packet must not be used after this
  // call.
  if (!ReadMessageFile(host, name, std::move(packet), &file, &error)) {
    ToolError(host, kTool, name + ": " + error);
    return kExitTrouble;
  }

  PacketListingRequest r;
  r.packetName = shownName;
  r.messageFileName = platform::HarmlessText(file.name);
  // Taken from the message file found, so an archive's .REP ending does not decide it.
  r.reply = EndsWithMsg(file.name);
  r.netflags = file.netflags;
  r.text = !args.Flag("--headers");
  velt::QwkWalk walk = velt::WalkQwkMessages(file.bytes);
  host.streams.Out(ListPacket(walk, r));
  return PacketDamaged(walk) ? kExitFindings : kExitClean;
}

}  // namespace utility
