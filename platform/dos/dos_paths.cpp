#include "platform/dos/dos_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/dos/dos_names.h"

namespace pc {

namespace {

std::string join(const std::string& dir, const std::string& name) {
  if (name.empty()) return dir;
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool is_directory(const std::string& host_path) {
  struct stat st {};
  return ::stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> split_host(std::string_view path) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    if (j > i) parts.emplace_back(path.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

// The host's working directory. One that has been removed is still the
// working directory: the kernel keeps its name (with " (deleted)" after it),
// and it stays the current directory, so that names in it are not found
// instead of landing somewhere else. Empty when even the name is not known.
std::string host_working_dir() {
  if (char* cwd = ::getcwd(nullptr, 0)) {
    std::string out = cwd;
    std::free(cwd);
    return out;
  }
  char link[4096];
  ssize_t n = ::readlink("/proc/self/cwd", link, sizeof link - 1);
  if (n <= 0 || link[0] != '/') return {};
  std::string out(link, static_cast<size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  if (out.size() > kDeleted.size() &&
      out.compare(out.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
    out.resize(out.size() - kDeleted.size());
  return out;
}

}  // namespace

std::string ResolvedPath::host_path() const { return join(host_dir, leaf); }

DriveMap::DriveMap(const DosConfig& config) : roots_(config.drives) {
  if (roots_[2].empty()) roots_[2].assign(1, '/');
  for (std::string& root : roots_) {
    // A root is kept without its trailing "/" (the host's root stays "/").
    while (root.size() > 1 && root.back() == '/') root.pop_back();
  }
  std::string cwd = host_working_dir();
  if (cwd.empty()) {
    // Nowhere to stand: relative names find nothing rather than the root.
    cwd_unknown_ = true;
    return;
  }
  const std::string& c_root = roots_[2];
  std::string prefix = c_root == "/" ? "/" : c_root + "/";
  if (cwd == c_root) return;
  if (cwd.compare(0, prefix.size(), prefix) != 0) return;
  cwd_parts_ = split_host(std::string_view(cwd).substr(prefix.size()));
}

bool DriveMap::drive_exists(int drive) const {
  return drive >= 0 && drive < 26 && !roots_[static_cast<size_t>(drive)].empty() &&
         is_directory(roots_[static_cast<size_t>(drive)]);
}

ResolvedPath DriveMap::resolve(std::string_view path) const {
  ResolvedPath r;
  r.drive = current_drive();
  if (path.size() >= 2 && path[1] == ':') {
    char letter = dos_upper(path.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z') {
      r.error = 3;
      return r;
    }
    r.drive = letter - 'A';
    path.remove_prefix(2);
  }
  if (!drive_exists(r.drive)) {
    r.error = 3;
    return r;
  }
  std::vector<std::string> parts;
  bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
  if (!absolute && r.drive == current_drive()) {
    if (cwd_unknown_) {
      r.error = 3;
      return r;
    }
    parts = cwd_parts_;
  }

  std::vector<std::string> typed;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = path.size();
    typed.emplace_back(path.substr(i, j - i));
    i = j + 1;
  }
  // The last typed part is the leaf; an empty one means the path ends in a
  // separator (or is a bare drive) and names the directory itself.
  std::string leaf = typed.back();
  typed.pop_back();
  if (leaf == "." || leaf == "..") {
    typed.push_back(leaf);
    leaf.clear();
  }

  const std::string& root = roots_[static_cast<size_t>(r.drive)];
  auto host_of = [&](const std::vector<std::string>& p) {
    std::string out = root;
    for (const std::string& part : p) out = join(out, part);
    return out;
  };

  for (const std::string& part : typed) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    std::string dir = host_of(parts);
    std::shared_ptr<const HostListing> entries = listing(dir);
    if (!entries) {
      r.error = 3;
      return r;
    }
    const HostEntry* e = entries->find(part);
    if (e == nullptr || !is_directory(join(dir, e->host))) {
      r.error = 3;
      return r;
    }
    parts.push_back(e->host);
  }

  r.host_dir = host_of(parts);
  if (leaf.empty()) {
    r.exists = is_directory(r.host_dir);
    if (!r.exists) r.error = 3;
    return r;
  }
  std::shared_ptr<const HostListing> entries = listing(r.host_dir);
  if (!entries) {
    r.error = 3;
    return r;
  }
  if (const HostEntry* e = entries->find(leaf)) {
    r.leaf = e->host;
    r.dos_leaf = e->dos;
    r.exists = true;
  } else {
    r.leaf = leaf;
    r.dos_leaf = dos_upper(leaf);
  }
  return r;
}

std::string DriveMap::current_dir(int drive) const {
  int d = drive == 0 ? current_drive() : drive - 1;
  std::string out;
  // A number past Z still shows as the character that DOS would put there.
  out.push_back(static_cast<char>((d + 'A') & 0xFF));
  out += ":\\";
  if (d < 0 || d >= 26 || !drive_exists(d) || d != current_drive()) return out;
  // Each part is shown by its DOS name, as found in its parent directory.
  std::string dir = roots_[static_cast<size_t>(d)];
  for (size_t i = 0; i < cwd_parts_.size(); ++i) {
    std::string name = dos_upper(cwd_parts_[i]);
    if (std::shared_ptr<const HostListing> entries = listing(dir)) {
      for (const HostEntry& e : entries->entries())
        if (e.host == cwd_parts_[i]) name = e.dos;
    }
    if (i > 0) out += "\\";
    out += name;
    dir = join(dir, cwd_parts_[i]);
  }
  return out;
}

}  // namespace pc
