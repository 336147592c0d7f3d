// A small program of the kit for the terminal test: desktop, title, the test menu and a form.
// Usage: zav_kit_demo KIT_TOML FORMS_FOLDER [PIDFILE]
#include <unistd.h>

#include <cstdio>

#include "kit/kit.hpp"

using namespace zav::kit;

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (argc > 3)
    if (std::FILE* p = std::fopen(argv[3], "w")) {
      std::fprintf(p, "%d\n", int(getpid()));
      std::fclose(p);
    }
  KitOptions o;
  o.folder = argv[2];
  o.extra_files = {argv[1]};
  ResourceLibrary* lib = KitStart(o);
  if (!lib) return 1;
  ScreenStylePush(6);
  ScreenFill(0, 0, kRows, kCols, 0xB0, 0);
  TitleBarOpen(2, 3);
  ScreenStylePop();
  ExitKeyEnable(2);
  Menu* menu = MenuLoad(lib, "main");
  if (!menu) {
    KitEnd();
    return 1;
  }
  while (MenuRun(menu, {1}) == 0) {
    if (MenuCommand(menu) == 10) {
      Form* f = FormLoad(lib, "number");
      std::int16_t v[2] = {12, 34};
      FormPut(f, v, sizeof v);
      FormRun(f);
      FormFree(f);
    }
  }
  KitEnd();
  return 0;
}
