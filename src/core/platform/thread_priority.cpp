/*
 * On Linux, raises the nice value of the calling thread alone by `steps`, capped at 19; elsewhere
 * it does nothing.
 */
#include "platform/thread_priority.h"

#include <QtGlobal>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

void lowerCurrentThreadPriority(int steps) {
#ifdef Q_OS_LINUX
    // getpriority may legitimately return -1, so only a cleared and still zero errno shows that
    // the call succeeded.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, ::gettid());
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, ::gettid(), std::min(nice + steps, 19));
#else
    Q_UNUSED(steps);
#endif
}
