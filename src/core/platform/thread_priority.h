#pragma once

// Lowers the scheduling priority of the calling thread by `steps` nice levels (Linux, where
// each thread has a nice value of its own and raising it needs no privilege; elsewhere
// nothing). Background work calls it so that the user-interface thread, and the serial step of
// a pipeline ahead of its helpers, win the cores when there are fewer cores than busy threads.
// QThread's priorities do not do this for ordinary threads on Linux.
void lowerCurrentThreadPriority(int steps);
