#pragma once
// The X server's cookies as the session's authority file holds them when a program of the lock
// starts, kept in a sealed copy of the process's own that it, the programs it starts again in its
// place and its children read from then on ($XAUTHORITY names the copy): another program that
// empties or changes the file keeps none of them from connecting again.
namespace platform {

// Makes the copy, once: a process that already reads one keeps it. Nothing changes where the file
// is missing or empty (a server that takes clients without a cookie) or no copy can be made.
void KeepXAuthorityAsItIs();

}  // namespace platform
