// The import of a mail packet's MESSAGES.DAT into the board's bases.
#include <string>

#include "converters/testing/fake_host.h"
#include "fuzz/exchange_board.h"
#include "fuzz/memory_board.h"
#include "fuzz/readers.h"
#include "processor/core/run_end.h"
#include "processor/import/import_packet.h"
#include "processor/import/packet_walk.h"
#include "processor/pointers/host_state.h"
#include "processor/pointers/pointer_record.h"
#include "processor/run/run_state.h"
#include "processor/stores/base_check.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/message_base_header.h"

namespace fuzz {

namespace {

void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

// Host conference 1 goes to Main Board (0), 3 to Echo Talk (2).
void SetUpForImport(velt::Run& run) {
  // PrepareRun comes first because it assigns the maps and settings that the lines below complete
  // for the import.
  PrepareRun(run, "IMPORT");
  velt::Settings& s = run.config.settings;
  s.localSysop = "THE SYSOP";
  s.hostSysop = "HUB SYSOP";
  // Every slot gets the same text, so an import shows the same tag line whichever index a
  // conference selects.
  for (size_t i = 0; i < s.localTags.size(); ++i) {
    s.localTags[i] = " \xFE Velt 1.09U: My Board";
    s.hostTags[i] = " * Hub Tag";
  }
  s.workDir = "WORK\\";
  velt::ConferenceMaps& m = run.config.maps;
  m.confTagIdx.assign(kBoardConferences + 1, 0);
  m.confFlags.assign(kBoardConferences + 1, 0);
  // The index is the host's conference number and the value the local one; -1 marks 0 and 2 as
  // mapped nowhere. This is the reverse of PrepareRun's confMap (0 to 1, 2 to 3), so the two must
  // change together, and the size stays maxHost + 1.
  m.hostMap.assign(4, -1);
  m.hostMap[1] = 0;
  m.hostMap[3] = 2;
  m.maxHost = 3;
  // The session and its log settings hold their own host ID and command word, so what PrepareRun
  // sets on the run is set again here.
  run.session.cmdWord = "IMPORT";
  run.session.hostId = "MYHUB";
  run.session.logs.settings.hostId = "MYHUB";
  run.session.logs.settings.cmdWord = "IMPORT";
  run.session.logs.settings.dayName = "MON";
  run.session.logs.settings.workDir = "WORK\\";
}

}  // namespace

std::string StartPointers() {
  std::string ptr;
  for (int n = 0; n < kBoardConferences; ++n) {
    velt::PointerRecord r = velt::NewPointerRecord("CONF");
    r.LastMessage = 0;
    velt::PointerRecordBytes rec = velt::EncodePointerRecord(r);
    ptr.append(rec.begin(), rec.end());
  }
  return ptr;
}

void WriteImportBoard(platform::FakeFileSystem& files,
                      const std::string& packet) {
  // WriteBoard must run before the Put calls below, which replace its bases 0 and 2. The indexes
  // it wrote for them stay in place.
  WriteBoard(files);
  // The bases the import writes to start empty, so that the checker
  // judges only what the import wrote.
  velt::BaseRecordBytes empty{};
  velt::EncodeMessageBaseHeader(velt::MessageBaseHeader{}, empty);
  for (int n : {0, 2})
    files.Put(BoardBase(n), std::string(empty.begin(), empty.end()));
  files.Put(".\\MYHUB.PTR", StartPointers());
  files.Put("WORK\\MESSAGES.DAT", packet);
  files.Put("WORK\\NETFLAGS.DAT", std::string(8, '\0'));
}

bool RunImport(platform::Host& host, velt::ImportOutcome& outcome) {
  velt::Run run(host);
  SetUpForImport(run);
  velt::ImportRequest request;
  request.messagesFile = "WORK\\MESSAGES.DAT";
  // WriteImportBoard stores no CONTROL.DAT, so the import is given the name of a file this board
  // does not hold.
  request.controlFile = "WORK\\CONTROL.DAT";
  request.netFlagsFile = "WORK\\NETFLAGS.DAT";
  request.packetName = "C:\\QWK\\MYHUB.QWK";
  bool ended = false;
  try {
    velt::OpenHostState(run.core, run.hostFiles, run.config.settings,
                        run.config.maps, run.Request());
    int16_t skipto = -1;
    // When RunEnd is thrown before this assignment completes, the caller's outcome keeps its
    // initial values.
    outcome = velt::ImportPacket(run.session, request, skipto);
  } catch (const velt::RunEnd&) {
    ended = true;
  }
  // Closing after the catch covers both ways out, so the base writer is done before the caller
  // inspects the base files.
  run.baseWriter.Close();
  return ended;
}

Outcome ImportedPacket(Bytes bytes) {
  converters::testing::FakeHost fake;
  const std::string packet(reinterpret_cast<const char*>(bytes.data()),
                           bytes.size());
  WriteImportBoard(fake.files, packet);
  Outcome o;
  velt::ImportOutcome result;
  o.runEnded = RunImport(fake.host, result);
  if (o.runEnded)
    Require(ErrorLogLines(fake.files) > 0,
            "the import ended the run without a line in ERROR.LOG");

  // Every message stored is a whole one of the packet's walk, in a base
  // the checker finds whole.
  size_t whole = 0;
  bool damaged = false;
  // This walk is separate from the import's own work and gives the upper limit: three whole
  // messages and a damaged one allow at most three stored records.
  for (const velt::PacketMessage& m : velt::WalkPacket(bytes)) {
    if (m.damaged)
      damaged = true;
    else
      ++whole;
  }
  // Conferences 0 and 2 are the ones hostMap leads to. Their bases began empty, so the sum of
  // their messages is what this import stored.
  for (int n : {0, 2}) {
    const std::string& base = fake.files.Bytes(BoardBase(n));
    const std::string& index = fake.files.Bytes(BoardBase(n) + ".ndx");
    velt::BaseCheck check = velt::CheckMessageBase(base, index);
    Require(check.clean(), "the import left a base damaged: " + check.Text());
    o.records += velt::WalkMessageBase(base).messages.size();
  }
  Require(o.records <= whole, "more messages stored than the packet holds");
  // An ended run has already been held to its log line above, and its result may be unset, so
  // keepPacket counts here only after a normal return.
  if (!o.runEnded && damaged && result.keepPacket)
    Require(ErrorLogLines(fake.files) > 0,
            "a damaged packet was kept without a line in ERROR.LOG");
  o.exitCode = result.keepPacket ? 1 : -1;
  return o;
}

}  // namespace fuzz
