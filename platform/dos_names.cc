#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/errno_codes.h"
#include "platform/stat_without_times.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDriveLetter(std::string_view name) {
  return name.size() >= 2 &&
         std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string Folded(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The case-insensitive matches of the directories read lately. A board
// keeps thousands of message bases in one directory, and a name whose case
// differs on disk (".ndx" for "MAIN.NDX", or a whole tree in lower case)
// would otherwise read the whole directory at every open. A listing serves
// only while the directory's change time is the one it was read at, and is
// kept only when read well after that change: the change time moves in
// ticks of the file system's clock, so a change made in the same tick could
// not be told. A name a listing gives is still checked to exist, and a name
// it lacks is looked for in the directory itself, so a file made since is
// always found.
struct Listing {
  struct timespec changed {};
  std::unordered_map<std::string, std::string> first;  // folded -> on disk
};

constexpr size_t kListingsKept = 16;
constexpr time_t kSettledSeconds = 2;

std::mutex& ListingMutex() {
  static std::mutex m;
  return m;
}

std::map<std::pair<dev_t, ino_t>, Listing>& Listings() {
  static std::map<std::pair<dev_t, ino_t>, Listing> listings;
  return listings;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether a directory last changed at `changed` has been left alone long
// enough for its listing to be kept.
bool Settled(const struct timespec& changed) {
  struct timespec now;
  return clock_gettime(CLOCK_REALTIME, &now) == 0 &&
         now.tv_sec - changed.tv_sec >= kSettledSeconds;
}

int OpenDirectory(const std::string& dir, DIR** d) {
  *d = opendir(dir.empty() ? "." : dir.c_str());
  if (*d != nullptr) return kOk;
  int err = errno;
  return err == ENOENT || err == ENOTDIR ? kPathNotFound : CodeFromErrno(err);
}

// Reads `dir` whole: for each folded name, the match first in byte order.
int ReadListing(const std::string& dir, Listing* listing) {
  DIR* d;
  if (int code = OpenDirectory(dir, &d); code != kOk) return code;
  while (struct dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    auto [it, added] = listing->first.try_emplace(Folded(name), name);
    if (!added && name < std::string_view(it->second))
      it->second = std::string(name);
  }
  closedir(d);
  return kOk;
}

// Reads `dir` for the matches of `component` alone; the first in byte order
// goes to *found.
int ScanFor(const std::string& dir, const std::string& component,
            std::string* found) {
  DIR* d;
  if (int code = OpenDirectory(dir, &d); code != kOk) return code;
  bool any = false;
  while (struct dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!SameIgnoringCase(name, component)) continue;
    if (!any || name < std::string_view(*found)) *found = std::string(name);
    any = true;
  }
  closedir(d);
  return any ? kOk : kFileNotFound;
}

// Looks `component` up in directory `dir` (a host path; "" is the current
// directory). On success *found is the name as it is on disk, and
// *directory tells whether the entry is a directory itself (not a link to
// one), so that the walk need not ask again. Returns kOk, kFileNotFound
// when there is no such entry, or another failure code.
int FindEntry(const std::string& dir, const std::string& component,
              std::string* found, bool* directory) {
  struct stat st;
  *directory = false;
  std::string exact = Join(dir, component);
  if (LstatWithoutTimes(exact.c_str(), &st) == 0) {
    *found = component;
    *directory = S_ISDIR(st.st_mode);
    return kOk;
  }
  int err = errno;
  if (err != ENOENT) return err == ENOTDIR ? kPathNotFound : CodeFromErrno(err);
  // Taken before the directory is read, so that a change made while it is
  // read makes the listing stale at once.
  struct stat dirSt;
  if (stat(dir.empty() ? "." : dir.c_str(), &dirSt) != 0) {
    err = errno;
    return err == ENOENT || err == ENOTDIR ? kPathNotFound : CodeFromErrno(err);
  }
  std::string folded = Folded(component);
  std::lock_guard<std::mutex> guard(ListingMutex());
  auto key = std::make_pair(dirSt.st_dev, dirSt.st_ino);
  auto kept = Listings().find(key);
  if (kept != Listings().end() &&
      SameTime(kept->second.changed, dirSt.st_ctim)) {
    auto& first = kept->second.first;
    auto it = first.find(folded);
    if (it != first.end() &&
        LstatWithoutTimes(Join(dir, it->second).c_str(), &st) == 0) {
      *found = it->second;
      *directory = S_ISDIR(st.st_mode);
      return kOk;
    }
    // Not listed, or gone: the directory itself decides, since a file
    // server's clock, which sets the change time, may differ from ours.
    int code = ScanFor(dir, component, found);
    if (code == kOk)
      first[folded] = *found;
    else if (it != first.end())
      first.erase(it);
    return code;
  }
  if (!Settled(dirSt.st_ctim)) {
    Listings().erase(key);
    return ScanFor(dir, component, found);
  }
  Listing listing;
  listing.changed = dirSt.st_ctim;
  if (int code = ReadListing(dir, &listing); code != kOk) return code;
  auto it = listing.first.find(folded);
  bool any = it != listing.first.end();
  if (any) *found = it->second;
  if (Listings().size() >= kListingsKept && Listings().count(key) == 0)
    Listings().clear();
  Listings()[key] = std::move(listing);
  return any ? kOk : kFileNotFound;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return StatWithoutTimes(path.empty() ? "." : path.c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

}  // namespace

std::string DriveVariable(char driveLetter) {
  return std::string("DOSDRIVE_") +
         static_cast<char>(
             std::toupper(static_cast<unsigned char>(driveLetter)));
}

std::optional<char> UnmappedDriveLetter(std::string_view dosName,
                                        const Environment& env) {
  if (!HasDriveLetter(dosName)) return std::nullopt;
  std::string var = DriveVariable(dosName[0]);
  std::optional<std::string> root = env.Get(var);
  if (root && !root->empty()) return std::nullopt;
  return var.back();
}

std::string UnmappedDriveText(char driveLetter, std::string_view shownName) {
  return DriveVariable(driveLetter) + " is not set: " + std::string(shownName) +
         " cannot be reached";
}

Status MapDosName(std::string_view dosName, const Environment& env,
                  std::string* hostPath, NameUse use,
                  std::string_view baseDir) {
  hostPath->clear();
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos)
    return Status::Fail(kBadFileName);

  // The directory the first component is looked up in.
  std::string base;
  std::string_view rest = dosName;
  if (HasDriveLetter(rest)) {
    std::string var = DriveVariable(rest[0]);
    std::string drive = var.substr(var.size() - 1) + ":";
    std::optional<std::string> root = env.Get(var);
    if (!root || root->empty())
      return Status::Fail(kPathNotFound, "Drive " + drive +
                                             " is not mapped: set " + var +
                                             " to its directory");
    base = *root;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (use != NameUse::kAnyPath && !IsDirectory(base))
      return Status::Fail(kPathNotFound, "Drive " + drive + " is mapped by " +
                                             var + " to " + base +
                                             ", which is not a directory");
    rest.remove_prefix(2);
  } else if (IsSeparator(rest[0])) {
    base = "/";
  } else {
    base = std::string(baseDir);
  }

  std::vector<std::string> parts;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    size_t start = i;
    while (i < rest.size() && !IsSeparator(rest[i])) ++i;
    if (i > start) parts.emplace_back(rest.substr(start, i - start));
  }
  bool trailingSeparator = !rest.empty() && IsSeparator(rest.back());

  std::string path = base;
  int failure = kOk;  // the first component found missing (or failing)
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    bool last = k + 1 == parts.size();
    std::string name = part;
    bool directory = false;  // known to be a directory, not a link to one
    if (failure == kOk && part != "." && part != "..") {
      if (part.size() > 255) return Status::Fail(kBadFileName);
      int code = FindEntry(path, part, &name, &directory);
      if (code == kFileNotFound) {
        failure = last && !trailingSeparator ? kFileNotFound : kPathNotFound;
      } else if (code == kPathNotFound) {
        failure = kPathNotFound;  // the directory itself is missing
      } else if (code != kOk) {
        return Status::Fail(code);
      }
    }
    path = Join(path, name);
    // A directory's own entry already said so; a link is followed.
    if (failure == kOk && (!last || trailingSeparator) && !directory &&
        !IsDirectory(path))
      failure = kPathNotFound;
    if (failure != kOk && use != NameUse::kAnyPath) {
      // Keep the rest as written so a caller can still name the path.
      for (size_t j = k + 1; j < parts.size(); ++j) path = Join(path, parts[j]);
      if (trailingSeparator) path += '/';
      *hostPath = path;
      if (failure == kFileNotFound && use == NameUse::kCreate)
        return Status::Ok();
      return Status::Fail(failure);
    }
  }
  if (path.empty()) path = ".";
  if (trailingSeparator && path.back() != '/') path += '/';
  *hostPath = path;
  return Status::Ok();
}

}  // namespace platform
