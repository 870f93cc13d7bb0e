// The board of memory_board.h made ready for one import or one export, for
// the readers and for the tests that fail the file layer under them.
#pragma once

#include <string>

#include "converters/testing/fake_host.h"
#include "processor/import/import_packet.h"

namespace fuzz {

// Main Board and Echo Talk empty, every pointer at 0, `packet` as
// WORK\MESSAGES.DAT (with a NETFLAGS.DAT, so its kind is known).
void WriteImportBoard(platform::FakeFileSystem& files,
                      const std::string& packet);

// ImportPacket for host MYHUB, host conference 1 going to Main Board (0)
// and 3 to Echo Talk (2). True when the run was ended (RunEnd).
bool RunImport(platform::Host& host, velt::ImportOutcome& outcome);

// The board with `base` and `index` as Main Board's, every pointer at 0.
void WriteExportBoard(platform::FakeFileSystem& files, const std::string& base,
                      const std::string& index);

// The four pointer records WriteImportBoard and WriteExportBoard write.
std::string StartPointers();

}  // namespace fuzz
