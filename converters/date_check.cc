#include "converters/date_check.h"

#include <memory>

#include "common/fields.h"
#include "converters/converter_exit.h"

namespace converters {
namespace {

// Opens `name` read-only (sharing allowed, never creating) and reads its
// time stamp.
platform::Status StampOf(platform::FileSystem& files, const std::string& name,
                         uint32_t* stamp) {
  std::unique_ptr<platform::File> f;
  platform::Status st = files.Open(name, platform::Access::kRead, false, &f);
  if (!st.ok()) return st;
  return files.ModifiedTime(name, stamp);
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

  uint32_t sourceStamp = 0;
  if (s.source.empty() || !StampOf(files, s.source, &sourceStamp).ok())
    Fail(kExitSource, s.source);
  if (s.ignoreDate) return;

  uint32_t destStamp = 0;
  platform::Status st = StampOf(files, s.destination, &destStamp);
  // No destination yet (or not even its directory): nothing to compare;
  // creating it will tell whether the name is usable.
  if (st.code == platform::kFileNotFound || st.code == platform::kPathNotFound)
    return;
  if (!st.ok()) Fail(kExitDestination, s.destination);
  if (sourceStamp <= destStamp) {
    streams.Out(std::string(id.name) + ": " + s.source + " is older than " +
                s.destination + "\n");
    throw ConverterExit{kExitOk, {}};
  }
}

}  // namespace converters
