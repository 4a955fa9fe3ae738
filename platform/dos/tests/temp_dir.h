/*
 * Gives a test a directory of its own under the host's temporary directory, with helpers that take
 * names relative to it. The object owns the tree, and copying is forbidden because a copy's
 * destructor would delete it early.
 */
#pragma once
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pc::testing {

// A fresh directory for one test, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pcdos-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl then holds the real name.
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string{};
  }
  ~TempDir() {
    std::error_code ec;
    // Read-only files in read-only directories must still go.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, closed when the statement ends, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(*this / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Missing parents are made too, so "work/gone" takes one call.
  void mkdir(const std::string& name) const { std::filesystem::create_directories(*this / name); }

 private:
  std::string path_;
};

}  // namespace pc::testing
