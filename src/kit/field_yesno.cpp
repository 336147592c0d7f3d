// Yes/no fields and cells: Space and the arrows toggle, the initials and 1/0 set.
#include <cctype>

#include "kit/form_run.hpp"

namespace zav::kit::run {
using detail::K;

bool YesNoKey(std::uint8_t* p, const Event& ev) {
  if (ev.kind == kEventChar) {
    int c = std::toupper(ev.code);
    std::string y = K().lib.Text("yes", "Yes"), n = K().lib.Text("no", "No");
    if (c == ' ')
      p[0] = p[0] ? 0 : 1;
    else if (c == '1' || (!y.empty() && c == std::toupper((unsigned char)y[0])))
      p[0] = 1;
    else if (c == '0' || (!n.empty() && c == std::toupper((unsigned char)n[0])))
      p[0] = 0;
    return true;
  }
  if (ev.kind == kEventKey && (ev.code == key::Left || ev.code == key::Right)) {
    p[0] = p[0] ? 0 : 1;
    return true;
  }
  return false;
}

}  // namespace zav::kit::run
