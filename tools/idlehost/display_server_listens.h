#pragma once
// Whether the X server of $DISPLAY is still there while it refuses a new client: a server with no
// room for another one takes the connection and refuses it only in its answer, so its socket
// still accepts; a server that has gone takes none.
namespace idlehost {

bool DisplayServerListens();

}  // namespace idlehost
