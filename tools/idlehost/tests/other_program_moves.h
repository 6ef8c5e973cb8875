#pragma once
// What another program of the user's, which has the display and nothing else, does to a lock:
// takes a program's single-instance name, fills the X server, closes a program's connections.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

struct xcb_connection_t;
struct _XDisplay;

namespace idlehosttest {

// The abstract socket name a running program holds (its single-instance claim), as
// /proc/net/unix lists it without its leading "@"; empty when none.
std::string AbstractNameOf(pid_t pid);

// Binds the abstract name as soon as it is free, trying in a tight loop as another program of the
// user's may; -1 when it stays taken that long.
int TakeAbstractName(const std::string& name, std::chrono::seconds within);

// Every connection the X server has room for, taken again as soon as one is freed while Take is
// called; all given back at the end.
class TakenServerRoom {
public:
    explicit TakenServerRoom(std::string display) : display_(std::move(display)) { Take(); }
    ~TakenServerRoom() { GiveBack(); }
    TakenServerRoom(const TakenServerRoom&) = delete;
    TakenServerRoom& operator=(const TakenServerRoom&) = delete;

    void Take();
    void GiveBack();
    bool Empty() const { return taken_.empty(); }

private:
    std::string display_;
    std::vector<xcb_connection_t*> taken_;
};

// Closes every connection that the X server, through its X-Resource extension, says the process
// pid made (as xkill does, by a resource of the client's: Xlib's default GC, made at once); how
// many it asked to close (one whose GC the server has not seen yet stays).
int CloseConnectionsOf(_XDisplay* display, pid_t pid);

// A test parameter as a name a test may have.
std::string ChangeName(const testing::TestParamInfo<const char*>& info);

}  // namespace idlehosttest
