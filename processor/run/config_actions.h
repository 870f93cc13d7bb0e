// Keywords whose value needs more than storing: defaults for blank values,
// range checks, the node status file test and RUN.
#pragma once

#include <string_view>

namespace velt {

struct Run;

void SetNetTagChar(Run& run, std::string_view value);     // BBSKEY
void SetReplyProcess(Run& run, std::string_view value);   // REPLY_PROCESS
void SetSendPrivate(Run& run, std::string_view value);    // SEND_PRIVATE
void SetNodeNumber(Run& run, std::string_view value);     // NODE
void SetQwkPath(Run& run, std::string_view value);        // QWK
void SetArchive(Run& run, std::string_view value);        // ARCHIVE
void SetRepDir(Run& run, std::string_view value);         // REPLOC
void SetNetAdminConf(Run& run, std::string_view value);   // NETADMIN
void SetNetNewsConf(Run& run, std::string_view value);    // NETNEWS
void SetNetAdminId(Run& run, std::string_view value);     // NETADMIN_ID
void SetNetUserFile(Run& run, std::string_view value);    // NETUSER
void SetTcanTag(Run& run, std::string_view value);        // TCANTAG
void SetScrambleKey(Run& run, std::string_view value);    // ZKKEY
void RunConfigCommand(Run& run, std::string_view value);  // RUN

}  // namespace velt
