#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/errno_codes.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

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

// Looks `component` up in directory `dir` (a host path; "" is the current
// directory). On success *found is the name as it is on disk. Returns kOk,
// kFileNotFound when there is no such entry, or another failure code.
int FindEntry(const std::string& dir, const std::string& component,
              std::string* found) {
  struct stat st;
  std::string exact = Join(dir, component);
  if (lstat(exact.c_str(), &st) == 0) {
    *found = component;
    return kOk;
  }
  int err = errno;
  if (err != ENOENT) return err == ENOTDIR ? kPathNotFound : CodeFromErrno(err);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) {
    err = errno;
    return err == ENOENT || err == ENOTDIR ? kPathNotFound : CodeFromErrno(err);
  }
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

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.empty() ? "." : path.c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

}  // namespace

std::string DriveVariable(char driveLetter) {
  return std::string("DOSDRIVE_") +
         static_cast<char>(
             std::toupper(static_cast<unsigned char>(driveLetter)));
}

Status MapDosName(std::string_view dosName, const Environment& env,
                  std::string* hostPath, NameUse use) {
  hostPath->clear();
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos)
    return Status::Fail(kBadFileName);

  // The directory the first component is looked up in.
  std::string base;
  std::string_view rest = dosName;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) &&
      rest[1] == ':') {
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
    if (failure == kOk && part != "." && part != "..") {
      if (part.size() > 255) return Status::Fail(kBadFileName);
      int code = FindEntry(path, part, &name);
      if (code == kFileNotFound) {
        failure = last && !trailingSeparator ? kFileNotFound : kPathNotFound;
      } else if (code == kPathNotFound) {
        failure = kPathNotFound;  // the directory itself is missing
      } else if (code != kOk) {
        return Status::Fail(code);
      }
    }
    path = Join(path, name);
    if (failure == kOk && (!last || trailingSeparator) && !IsDirectory(path))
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
