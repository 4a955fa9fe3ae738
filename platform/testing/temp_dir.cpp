/*
 * Creates a uniquely named directory for a test and deletes it with its contents at the end; a
 * second class also makes such a directory the current one and later goes back.
 */
#include "platform/testing/temp_dir.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/testing/test_files.h"

namespace pc::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pc-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only files and folders behind, the directory itself
  // among them; make them removable first.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  // Each folder is opened up when visited, before the iterator's next step descends into it.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  write_file(file(name), bytes);
}

std::string TempDir::read(const std::string& name) const { return read_file(file(name)); }

void TempDir::mkdir(const std::string& name) const { std::filesystem::create_directories(file(name)); }

// The old directory is recorded before the body changes it, so the destructor can return there.
TempCurrentDir::TempCurrentDir() : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path());
}

TempCurrentDir::~TempCurrentDir() {
  // The error_code overload keeps a failure from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace pc::testing
