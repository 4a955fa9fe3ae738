#pragma once
// The worked example of the field editor as its users build it: fields
// designed, the unit the generator writes from them, compiled with fpc against
// the Tessella and Crt units of this build, in a folder of its own.
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

namespace bench {

class StockProgram {
 public:
  // Builds it; `error` says why not (no fpc, a compile error).
  explicit StockProgram(std::string& error);

  const std::string& dir() const { return dir_.path(); }
  const std::string& program() const { return program_; }
  // What the program needs in its environment in this build ("NAME=value").
  std::vector<std::string> environment() const;

 private:
  pc::testing::TempDir dir_;
  std::string program_;
};

}  // namespace bench
