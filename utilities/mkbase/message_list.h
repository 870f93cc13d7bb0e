// The local messages velt-mkbase posts, read from a text file written the
// way a sysop writes a message by hand:
//
//   ; a line starting with ";" between messages is a comment
//   Conference: 1
//   From: ALICE ANDERSON
//   To: ALL
//   Subject: Which modem?
//   Status: public         public (default) or private
//   Echo: yes              yes or no; by default as the conference is
//   Date: 03-14-25         MM-DD-YY; by default today
//   Time: 09:30            HH:MM; by default now
//   Text:
//   The text, line by line.
//   .
//
// Field names are read in any case. The text runs to a line holding "."
// alone; a text line that itself begins with "." is written with one more
// "." in front. Lines may end in CR LF or LF. Bytes are stored as they
// stand (code page 437).
//
// Everything a message base or an exchange would change is refused rather
// than stored otherwise than written: names and subjects over 25
// characters, text lines over 79 or more than 149 of them, control bytes
// and the line-end byte 0xE3.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace utility {

struct LocalMessage {
  int line = 0;  // the line of its first field, from 1
  int conference = -1;
  std::string from, to, subject;
  bool isPrivate = false;
  std::optional<bool> echo;  // none: as the conference is
  std::string date, time;    // "" for today and now
  std::vector<std::string> text;
};

struct ListProblem {
  int line = 0;  // from 1
  std::string text;
};

struct MessageList {
  std::vector<LocalMessage> messages;  // the whole ones, in file order
  std::vector<ListProblem> problems;
};

MessageList ReadMessageList(std::string_view bytes);

}  // namespace utility
