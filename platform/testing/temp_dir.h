#pragma once
#include <filesystem>
#include <string>

namespace pc::testing {

// A fresh directory under the system's temporary folder, removed by its destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::filesystem::path operator/(const std::string& name) const {
    return std::filesystem::path(path_) / name;
  }

  // Files and folders by their names relative to the directory.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  void mkdir(const std::string& name) const;

 private:
  std::string path_;
};

// A TempDir that is the current directory while it lives; the previous one
// comes back before the directory is removed.
class TempCurrentDir : public TempDir {
 public:
  TempCurrentDir();
  ~TempCurrentDir();

 private:
  std::filesystem::path previous_;
};

}  // namespace pc::testing
