// The level of the day, made for every date of a span: how long each takes
// (wall clock, with the threads asked), by day of the week, and the processor
// time it costs all threads together (which other work on the machine changes
// less); and how many fall in their day's band. Run pinned to two cores (scripts/bench.sh daily):
//
//   daily_level_bench [days] [threads] [first date]
//
// 364 days (52 weeks) from Monday 6 January 2025 and 2 threads by default.

#include "platform/Calendar.h"
#include "play/DailyLevel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

namespace {

// The date `days` after `date`.
int DateAfter(int date, long days)
{
    const long wanted = DayNumber(date) + days;
    int year = date / 10000 + static_cast<int>(days / 366);
    for (;; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                int candidate = 0;
                if (ParseDate(std::to_string(year * 10000 + month * 100 + day), candidate) &&
                    DayNumber(candidate) == wanted)
                    return candidate;
            }
}

double CpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double At(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv)
{
    const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 364;
    const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    int first = 20250106;
    if (argc > 3 && !ParseDate(argv[3], first)) {
        std::fprintf(stderr, "daily_level_bench: %s is no date YYYYMMDD\n", argv[3]);
        return 2;
    }
    static const char* const kDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    std::vector<double> byDay[7], all, cpu;
    int inBand = 0, none = 0, firstAttempt = 0;
    for (int k = 0; k < days; ++k) {
        const int date = DateAfter(first, k);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuMilliseconds();
        const cDailyLevel level = MakeDailyLevel(date, threads);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        cpu.push_back(CpuMilliseconds() - cpuStart);
        byDay[Weekday(date)].push_back(ms);
        all.push_back(ms);
        inBand += level.inBand;
        none += level.record.empty();
        firstAttempt += level.attempt == 0;
    }
    std::printf("the level of the day, %d days from %d, %d thread(s): ms to make it\n", days, first, threads);
    std::printf("%-10s %5s %8s %8s %8s  %s\n", "day", "dates", "median", "p90", "worst", "band");
    for (int d = 0; d < 7; ++d) {
        if (byDay[d].empty())
            continue;
        const cDailyBand band = DailyBand(d);
        std::printf("%-10s %5zu %8.0f %8.0f %8.0f  %d-%d\n", kDays[d], byDay[d].size(), At(byDay[d], 0.5),
                    At(byDay[d], 0.9), At(byDay[d], 1.0), band.lowEffort, band.highEffort);
    }
    std::printf("%-10s %5zu %8.0f %8.0f %8.0f\n", "all", all.size(), At(all, 0.5), At(all, 0.9), At(all, 1.0));
    std::printf("%-10s %5zu %8.0f %8.0f %8.0f  processor ms, all threads\n", "cpu", cpu.size(), At(cpu, 0.5),
                At(cpu, 0.9), At(cpu, 1.0));
    std::printf("in its band: %d of %d; from the first attempt: %d; none made: %d\n", inBand, days, firstAttempt, none);
    return 0;
}
