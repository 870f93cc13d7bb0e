// Host errors (errno values) as the program's failure codes.
#pragma once

namespace platform {

// ENOENT gives kFileNotFound here; callers that know a directory was
// missing use kPathNotFound themselves. EAGAIN/EWOULDBLOCK (a held lock)
// give kSharingConflict; anything unexpected kDeviceIo.
int CodeFromErrno(int err);

}  // namespace platform
