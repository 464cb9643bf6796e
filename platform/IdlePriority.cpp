/*
 * Tries SCHED_IDLE for the calling thread first, then falls back to nice 19.
 */
#include "platform/IdlePriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void LeaveTheCoresToOthers()
{
    sched_param none{};
    none.sched_priority = 0;
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) == 0)
        return;
    // The thread id, not the process id, keeps other threads unaffected.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}
