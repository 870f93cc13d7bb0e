#include "converters/date_check.h"

#include <memory>

#include "common/fields.h"
#include "converters/converter_exit.h"
#include "converters/source_file.h"
#include "platform/cp437.h"

namespace converters {
namespace {

bool Absent(const platform::Status& st) {
  return st.code == platform::kFileNotFound ||
         st.code == platform::kPathNotFound;
}

// Whether the existing destination is the open source: the same file by
// device and inode where the host tells them, else the same host path.
bool IsTheSource(platform::FileSystem& files, const platform::File& source,
                 const RunSettings& s) {
  std::unique_ptr<platform::File> dest;
  if (files.Open(s.destination, platform::Access::kRead, false, &dest).ok()) {
    platform::OpenFileInfo a = source.Info(), b = dest->Info();
    if (a.identified && b.identified)
      return a.device == b.device && a.inode == b.inode;
  }
  std::string sourcePath, destPath;
  return files.HostPath(s.source, &sourcePath).ok() &&
         files.HostPath(s.destination, &destPath).ok() &&
         sourcePath == destPath;
}

}  // namespace

void CheckDates(const ProgramIdentity& id, RunSettings& s,
                platform::FileSystem& files, const platform::Environment& env,
                platform::Streams& streams) {
  if (id.percentSource && !s.source.empty() && s.source[0] == '%') {
    std::string value = env.Get("CONFINFO").value_or("");
    s.source = value.substr(0, std::min(value.size(), kMaxNameLength));
  }
  s.source = common::Upper(s.source);
  s.destination = common::Upper(s.destination);

  if (s.source.empty()) Fail(kExitSource, s.source);
  std::unique_ptr<platform::File> source = OpenSource(files, s.source);
  uint32_t sourceStamp = 0;
  if (!files.ModifiedTime(s.source, &sourceStamp).ok())
    Fail(kExitSource, s.source);

  // No destination yet (or not even its directory): nothing to compare;
  // creating it will tell whether the name is usable.
  platform::FileKind kind = platform::FileKind::kRegular;
  platform::Status st = files.KindOf(s.destination, &kind);
  if (Absent(st)) return;
  if (st.ok()) {
    // The table is written over whatever the name holds: never a device,
    // a FIFO or a directory, and never the source being read.
    if (kind != platform::FileKind::kRegular)
      Fail(kExitDestination, s.destination);
    if (IsTheSource(files, *source, s)) FailSameFile(s.destination);
  }
  if (s.ignoreDate) return;

  uint32_t destStamp = 0;
  std::unique_ptr<platform::File> dest;
  st = files.Open(s.destination, platform::Access::kRead, false, &dest);
  if (st.ok()) st = files.ModifiedTime(s.destination, &destStamp);
  if (Absent(st)) return;
  if (!st.ok()) Fail(kExitDestination, s.destination);
  if (sourceStamp <= destStamp) {
    streams.Out(std::string(id.name) + ": " + platform::HarmlessText(s.source) +
                " is older than " + platform::HarmlessText(s.destination) +
                "\n");
    throw ConverterExit{kExitOk, {}};
  }
}

}  // namespace converters
