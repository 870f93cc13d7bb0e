/*
 * Maps a status character to fixed wording through one stateless switch, whose cases come in
 * unread and read pairs except '$', which stands alone.
 */
#include "utilities/shared/status_names.h"

namespace utility {

std::string StatusMeaning(char status) {
  switch (status) {
    case ' ':
      return "public, unread";
    case '-':
      return "public, read";
    case '*':
      return "private, unread";
    case '+':
      return "private, read";
    case '~':
      return "comment to the sysop, unread";
    case '`':
      return "comment to the sysop, read";
    case '%':
      return "sender's password, unread";
    case '^':
      return "sender's password, read";
    case '!':
      return "group password, unread";
    case '#':
      return "group password, read";
    case '$':
      return "group password, to all";
    // A header byte can hold any value, so unlisted ones still need an answer.
    default:
      return "unknown status";
  }
}

}  // namespace utility
