// Where modules are looked for: in the module folder of the program's own
// installation, or beside libtessella_pc for a program that runs on it, and
// nowhere else (not beside the program itself, not the working directory, not
// the library search path, not the build tree this test was built in, which
// still holds every module).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/pascal_programs.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pc::testing::RunOptions;
using pc::testing::RunResult;

constexpr const char* kCodecs = "libpc_codecs.so";

// The codecs module of this build (PNG pictures and the compressed console
// fonts need it).
fs::path built_codecs() { return fs::path(PC_TEST_MODULE_DIR) / kCodecs; }

void plant_codecs(const fs::path& folder) {
  fs::create_directories(folder);
  fs::copy_file(built_codecs(), folder / kCodecs, fs::copy_options::overwrite_existing);
}

// A headless run that ends with a PNG of the screen, which needs the codecs.
RunResult run_with_picture(const std::string& program, const fs::path& working_dir,
                           std::map<std::string, std::string> env = {}) {
  RunOptions options;
  options.working_dir = working_dir.string();
  options.screen_file = "screen.png";
  options.env = std::move(env);
  options.env["PC_FRONTEND"] = "headless";
  options.env["PC_KEYS"] = "";
  return pc::testing::run_binary(program, options);
}

TEST(ModuleFolder, AProgramFindsModulesOnlyInItsInstallationsModuleFolder) {
  enum Place { beside_the_program, working_dir, library_search_path, module_folder };
  struct Case {
    Place place;
    const char* shown;
    bool found;
  };
  const Case cases[] = {
      {beside_the_program, "beside the program", false},
      {working_dir, "the working directory", false},
      {library_search_path, "LD_LIBRARY_PATH", false},
      {module_folder, "the module folder", true},
  };
  for (const Case& c : cases) {
    PC_CASE(c.shown);
    pc::testing::TempDir dir;
    const fs::path root(dir.path());
    fs::create_directories(root / "bin");
    fs::create_directories(root / "work");
    const fs::path program = root / "bin" / "squaredemo";
    fs::copy_file(pc::testing::program_path("squaredemo"), program);
    // squaredemo's second module is where the program names it.
    const fs::path modules = (root / "bin" / PC_MODULES_FROM_PROGRAMS).lexically_normal();
    fs::create_directories(modules);
    fs::copy_file(fs::path(PC_TEST_MODULE_DIR) / "libsquare_module.so", modules / "libsquare_module.so");
    std::map<std::string, std::string> env;
    switch (c.place) {
      case beside_the_program: plant_codecs(root / "bin"); break;
      case working_dir: plant_codecs(root / "work"); break;
      case library_search_path:
        plant_codecs(root / "search");
        env["LD_LIBRARY_PATH"] = (root / "search").string();
        break;
      case module_folder: plant_codecs(modules); break;
    }
    RunResult run = run_with_picture(program.string(), root / "work", env);
    EXPECT_EQ(run.exit_status, 124) << run.err;
    EXPECT_EQ(run.screen.rfind("\x89PNG", 0) == 0, c.found) << run.err;
    if (!c.found) {
      EXPECT_NE(run.err.find(std::string(kCodecs) + " is missing (not in " + modules.string() + ")"),
                std::string::npos)
          << run.err;
    }
  }
}

TEST(ModuleFolder, AProgramOnTheScreenLibraryFindsModulesBesideTheLibrary) {
  PC_SKIP_WITHOUT_PASCAL();
  pc::testing::TempDir dir;
  const fs::path root(dir.path());
  std::string log;
  const std::string built = pc::testing::compile_pascal(
      dir.path(), pc::testing::copy_source_file("e2e/programs", dir.path(), "module_probe.pas"), log);
  ASSERT_FALSE(built.empty()) << log;
  // The program far from the library, in a folder whose own module folder
  // (by the programs' relative path) holds the codecs too: only the library's
  // counts.
  const fs::path program = root / "app" / "bin" / "module_probe";
  fs::create_directories(program.parent_path());
  fs::rename(built, program);
  const fs::path library = root / "lib";
  fs::create_directories(library);
  // The library under its soname's file, which the program names.
  const fs::path link = fs::path(PC_TEST_LIB_DIR) / "libtessella_pc.so";
  fs::copy_file(link, library / fs::read_symlink(link).filename());
  plant_codecs((program.parent_path() / PC_MODULES_FROM_PROGRAMS).lexically_normal());
  fs::create_directories(root / "work");

  std::map<std::string, std::string> env = pc::testing::pascal_program_environment();
  env["LD_LIBRARY_PATH"] = library.string();
  RunResult missing = run_with_picture(program.string(), root / "work", env);
  EXPECT_NE(missing.err.find(std::string(kCodecs) + " is missing (not in " + (library / "tessella").string()),
            std::string::npos)
      << missing.err;
  EXPECT_EQ(missing.screen, "");

  plant_codecs(library / "tessella");
  RunResult found = run_with_picture(program.string(), root / "work", env);
  EXPECT_EQ(found.screen.rfind("\x89PNG", 0), 0u) << found.err;
}

}  // namespace
