/*
 * Feeds whole message files as strings to ReadMessageList and compares the messages and problems
 * that come back. One test reads correct input, one runs a table of single mistakes with the line
 * and wording expected for each, and one checks that a mistake leaves the next message intact.
 */
#include "utilities/mkbase/message_list.h"

#include <gtest/gtest.h>

#include <string>

namespace utility {
namespace {

// The first message uses CR LF and the second bare LF, so both line ends are met in one input.
TEST(MessageList, ReadsFieldsInAnyCaseAndTheTextToItsDotLine) {
  MessageList list = ReadMessageList(
      "; the sample board\r\n"
      "\r\n"
      "Conference: 2\r\n"
      "from:  Alice Anderson \r\n"
      "TO: ALL\r\n"
      "Subject: Which modem?\r\n"
      "Status: Private\r\n"
      "Echo: no\r\n"
      "Date: 03-14-25\r\n"
      "Time: 09:30\r\n"
      "Text:\r\n"
      "First line\r\n"
      "\r\n"
      "..dots and ; stay text\r\n"
      ".\r\n"
      "Conference: 0\nFrom: B\nTo: C\nSubject: D\nText:\nx\n.\n");
  // The message after << is evaluated only on failure, so problems[0] is not touched when the list
  // is empty.
  ASSERT_TRUE(list.problems.empty()) << list.problems[0].text;
  ASSERT_EQ(list.messages.size(), 2u);
  const LocalMessage& m = list.messages[0];
  EXPECT_EQ(m.line, 3);
  EXPECT_EQ(m.conference, 2);
  EXPECT_EQ(m.from, "Alice Anderson");
  EXPECT_EQ(m.to, "ALL");
  EXPECT_EQ(m.subject, "Which modem?");
  EXPECT_TRUE(m.isPrivate);
  // An empty optional does not equal false, so this also shows that the Echo line was read.
  EXPECT_EQ(m.echo, false);
  EXPECT_EQ(m.date, "03-14-25");
  EXPECT_EQ(m.time, "09:30");
  EXPECT_EQ(m.text, (std::vector<std::string>{"First line", "",
                                              ".dots and ; stay text"}));
  // Unset fields take their defaults.
  const LocalMessage& d = list.messages[1];
  EXPECT_FALSE(d.isPrivate);
  EXPECT_FALSE(d.echo.has_value());
  EXPECT_EQ(d.date, "");
  EXPECT_EQ(d.text, std::vector<std::string>{"x"});
}

TEST(MessageList, RefusesWhatWouldNotBeStoredAsWritten) {
  const std::string ok = "Conference: 1\nFrom: A\nTo: B\nSubject: S\n";
  struct Case {
    std::string bytes;
    int line;
    std::string problem;
  } cases[] = {
      {"Conference: one\nFrom: A\nTo: B\nSubject: S\nText:\nx\n.\n", 1,
       "Conference is not a conference number: one"},
      {"Conference: 1\nFrom: " + std::string(26, 'A') +
           "\nTo: B\nSubject: S\nText:\nx\n.\n",
       2, "From is longer than 25 characters"},
      {ok + "Status: secret\nText:\nx\n.\n", 5,
       "Status is public or private, not secret"},
      {ok + "Echo: maybe\nText:\nx\n.\n", 5, "Echo is yes or no, not maybe"},
      {ok + "Date: 2025-03-14\nText:\nx\n.\n", 5,
       "Date is MM-DD-YY, not 2025-03-14"},
      {ok + "Time: 9:30\nText:\nx\n.\n", 5, "Time is HH:MM, not 9:30"},
      {ok + "Cc: X\nText:\nx\n.\n", 5, "unknown field CC"},
      {ok + "To: C\nText:\nx\n.\n", 5, "a second TO line in one message"},
      {ok + "no colon here\nText:\nx\n.\n", 5, "not a field line"},
      {ok + "Text: hello\nx\n.\n", 5, "the text begins on the line after"},
      {ok + "Text:\n" + std::string(80, 'x') + "\n.\n", 6,
       "a text line is longer than 79 characters"},
      {ok + "Text:\nbell\x07\n.\n", 6, "a text line holds a control byte"},
      {ok + "Text:\nend\xE3here\n.\n", 6, "the line-end byte 0xE3"},
      {ok + "Text:\n.\n", 6, "the message has no text"},
      {"From: A\nTo: B\nSubject: S\nText:\nx\n.\n", 1,
       "the message has no Conference: line"},
      {"Conference: 1\nTo: B\nSubject: S\nText:\nx\n.\n", 1,
       "the message has no From: line"},
      {ok + "Text:\nx\n", 6, "has no closing line \".\""},
      {ok, 1, "the message has no Text: line"},
  };
  // Only the first problem is compared, and by a part of its text, so a case may raise more than
  // one. Whatever the mistake, no message may come through.
  for (const Case& c : cases) {
    MessageList list = ReadMessageList(c.bytes);
    ASSERT_FALSE(list.problems.empty()) << c.bytes;
    EXPECT_EQ(list.problems[0].line, c.line) << c.bytes;
    EXPECT_NE(list.problems[0].text.find(c.problem), std::string::npos)
        << list.problems[0].text;
    EXPECT_TRUE(list.messages.empty()) << c.bytes;
  }
  std::string many = ok + "Text:\n";
  // One line over the limit of 149. The lines themselves are fine, so the count must be the only
  // problem.
  for (int i = 0; i < 150; ++i) many += "line\n";
  MessageList list = ReadMessageList(many + ".\n");
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_EQ(list.problems[0].text, "the text has more than 149 lines");
}

// The first message fails on its Echo line, yet its text and dot line must still be consumed, or
// the second message would not start cleanly at its Conference line.
TEST(MessageList, AMistakeKeepsOnlyItsOwnMessageOut) {
  MessageList list = ReadMessageList(
      "Conference: 1\nFrom: A\nTo: B\nSubject: S\nEcho: perhaps\nText:\nx\n.\n"
      "Conference: 2\nFrom: A\nTo: B\nSubject: T\nText:\ny\n.\n");
  ASSERT_EQ(list.problems.size(), 1u);
  ASSERT_EQ(list.messages.size(), 1u);
  EXPECT_EQ(list.messages[0].subject, "T");
}

}  // namespace
}  // namespace utility
