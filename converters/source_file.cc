/*
 * Opens a source for reading and asks its kind only once the open has succeeded, so f is not used
 * while null.
 */
#include "converters/source_file.h"

#include "converters/converter_exit.h"

namespace converters {

std::unique_ptr<platform::File> OpenSource(platform::FileSystem& files,
                                           const std::string& name) {
  std::unique_ptr<platform::File> f;
  if (!files.Open(name, platform::Access::kRead, false, &f).ok() ||
      f->Info().kind != platform::FileKind::kRegular)
    Fail(kExitSource, name);
  return f;
}

}  // namespace converters
