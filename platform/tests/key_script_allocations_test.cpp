// A key script of any length costs no heap allocation per item: its steps are
// read from its text (or its file's one block) into the reader's own fixed room.
// This binary counts every allocation while the count is switched on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/input/key_script.h"
#include "platform/testing/temp_dir.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replaced operator new takes its memory from malloc, so free gives it
// back; GCC cannot see that through the replacement and warns of a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace pc {
namespace {

// Reads `warm_up` steps (the reader's name and file buffers find their size),
// then counts the allocations of reading all the rest.
long allocations_after_warm_up(KeyScriptReader reader, int warm_up, size_t& steps) {
  ScriptStep step;
  steps = 0;
  for (int i = 0; i < warm_up && reader.next(step); ++i) ++steps;
  allocations = 0;
  counting = true;
  while (reader.next(step)) {
    (void)reader.only_releases_left();
    ++steps;
  }
  counting = false;
  EXPECT_FALSE(reader.error());
  return allocations;
}

TEST(KeyScriptMemory, ReadingStepsAllocatesNothingPerItem) {
  std::string text = "<Snap:a-file-name-that-needs-the-heap-to-hold-it.txt>";
  for (int i = 0; i < 20000; ++i)
    text +=
        "aB<Ctrl-Alt-Del><#161><Wait:5>\n<Snap:a-file-name-too-long-for-a-string-of-its-own.txt><Make:2A>";
  size_t steps = 0;
  EXPECT_EQ(allocations_after_warm_up(KeyScriptReader(text), 1, steps), 0);
  EXPECT_GT(steps, 20000u * 20);

  testing::TempDir dir;
  dir.write("script", text);
  std::string why;
  std::optional<ScriptError> error;
  KeyScript script = KeyScript::from_file(dir.file("script"), why, error);
  ASSERT_EQ(why, "");
  ASSERT_FALSE(error);
  EXPECT_EQ(allocations_after_warm_up(script.reader(), 1, steps), 0);
}

}  // namespace
}  // namespace pc
