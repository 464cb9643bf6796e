#pragma once
// Threads that search in the background (the solver, the level of the day)
// give way to the drawing: on a machine of two cores the software renderer's
// threads should never have to share with a search.

// Lowers the calling thread to the system's idle priority: SCHED_IDLE runs it
// only when a core has nothing else to do; where that is refused, the highest
// nice value (Linux gives each thread its own) comes closest.
void LeaveTheCoresToOthers();
