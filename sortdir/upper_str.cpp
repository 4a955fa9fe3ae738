/*
 * Upper-cases a to z in place; other bytes stay unchanged.
 */
#include "sortdir/sortdir.h"

namespace sortdir {

void UpperStr(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace sortdir
