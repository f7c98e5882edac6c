#pragma once
// Long work on a worker thread (a download, a cache file's write) asks between its steps whether it is
// still wanted, so that work whose result nobody waits for any more ends early instead of holding
// memory, a connection or a lock.
#include <functional>

// True while the work should go on; may be asked from any thread. Empty: always wanted.
using StillWanted = std::function<bool()>;

inline bool still_wanted(const StillWanted& wanted) { return !wanted || wanted(); }
