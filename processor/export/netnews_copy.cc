/*
 * Stores a local copy of net administrator news while the export runs. The export asks once per
 * conference whether copies apply, then passes each converted message here, where the reply header
 * is decoded, tested and appended through the session's base writer.
 */
#include "processor/export/netnews_copy.h"

#include "processor/core/core.h"
#include "processor/export/export_choice.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_files.h"
#include "processor/routing/configuration.h"
#include "processor/routing/routing_copies.h"
#include "processor/routing/routing_marks.h"
#include "processor/session/session.h"
#include "processor/stores/message_base_writer.h"

namespace velt {

bool TestsForNetNewsCopy(const Session& s, int conf) {
  const Settings& settings = s.config.settings;
  // The second test keeps a NETNEWS number beyond the conference table from reaching
  // ReadConference.
  return MakesNetNewsCopies(conf, settings) &&
         settings.netNewsConf < s.files.confCount;
}

void MakeNetNewsCopy(Session& s, int conf, const QwkBlock& replyBlock,
                     std::span<const std::string> textBlocks) {
  // Tested again, so a call for another conference does nothing.
  if (!TestsForNetNewsCopy(s, conf)) return;
  const Settings& settings = s.config.settings;
  // Read from the block only here: most conferences make no copies.
  const QwkHeader reply = DecodeQwkHeader(replyBlock);
  conftable::ConferenceEntry news =
      ReadConference(s.files, settings.netNewsConf);
  std::string& activity = s.core.trap.activityText;
  // Set before the append, so a file error there is reported with this base's path.
  activity = std::string(kNetNewsActivityPrefix) + news.TrimmedPath();
  if (QualifiesForNetNewsCopy(reply.Subject, reply.ToField, reply.FromField,
                              settings)) {
    ShowRoutingMark(s.core.console, RoutingMark::kSendToNetNews);
    MessageToStore m;
    m.subject = reply.Subject;
    m.addressee = reply.ToField;
    m.sender = reply.FromField;
    m.blocks = textBlocks;
    m.basePath = news.MsgBasePath();
    m.date = reply.Date;
    m.time = reply.Time;
    m.status = " ";
    m.echoFlag = " ";
    m.originMarker = std::string(1, NetTagChar(settings));
    m.password = reply.Password;
    m.lockMode = settings.speedMode;
    s.baseWriter.Append(m);
  }
  // Cleared whether or not the message qualified.
  activity.clear();
}

}  // namespace velt
