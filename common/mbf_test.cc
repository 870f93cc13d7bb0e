// Written by the message-base work.
