// Finding the host's mail packets for an import, choosing the one to
// process and moving on to the next.
#pragma once

namespace velt {

struct Run;

enum class PacketSearch {
  kPacketsFound,   // packetList holds what was found (maybe nothing)
  kMessagesThere,  // a MESSAGES.DAT already lies in the work directory:
                   // it is imported (currentPacket "") and nothing searched
};

// "QWK Search...", then qwkPath + hostId + ".QWK" and ".QW0" to ".QW9"
// into packetList slots 0 to 10; killQwk is noted for every packet.
PacketSearch SearchPackets(Run& run);

// currentPacket := the first filled slot, shown with the "QWKs Found:"
// line. None: "... .QW? packet not found  VELT.EXE Abort!", the node
// freed and the run ended. A packet found although the packets are
// unpacked outside (ARCHIVE=EXTERNAL) is unpacked here all the same.
void ChoosePacket(Run& run);

// Clears the slot just processed; when another is filled, redraws the
// banner, brings killQwk back to its noted value, chooses that packet and
// returns true.
bool NextPacket(Run& run);

}  // namespace velt
