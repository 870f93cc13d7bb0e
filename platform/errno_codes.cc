/*
 * Folds many host errno values into the program's smaller set of failure codes with one stateless
 * switch, so several values share a code and the caller cannot tell from the result which one
 * occurred.
 */
#include "platform/errno_codes.h"

#include <cerrno>

#include "platform/files.h"

namespace platform {

int CodeFromErrno(int err) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case EXDEV:
      return kAccessError;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EIO:
      return kDeviceIo;
    case ENAMETOOLONG:
    case EILSEQ:
      return kBadFileName;
    case EEXIST:
    case ENOTEMPTY:
      return kFileExists;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two names have different values; where they are equal, a second case
    // label with the same value would not compile.
    case EWOULDBLOCK:
#endif
    case EDEADLK:
      return kSharingConflict;
    case ENOMEM:
    case ENOLCK:
      return kOutOfMemory;
    case EBADF:
      return kBadFileNumber;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW:
      return kBadRecordNumber;
    default:
      return kDeviceIo;
  }
}

}  // namespace platform
