#include "platform/Calendar.h"

#include <cstdlib>
#include <ctime>

namespace {

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool ParseDate(const std::string& text, int& date)
{
    if (text.size() != 8)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    const int year = value / 10000, month = value / 100 % 100, day = value % 100;
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    date = value;
    return true;
}

long DayNumber(int date)
{
    // Counted from 1 March of year 0, so that the leap day ends a year: the
    // days of whole 400-year eras, of the years in the era, then of the months
    // from March (153 days every five months).
    long year = date / 10000;
    const long month = date / 100 % 100, day = date % 100;
    if (month <= 2)
        --year;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int Weekday(int date)
{
    // 1 January 1970 was a Thursday (3, counting Monday as 0).
    const long weekday = (DayNumber(date) + 3) % 7;
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

int TodayDate()
{
    const char* asked = std::getenv(kDateVariable);
    int date = 0;
    if (asked && ParseDate(asked, date))
        return date;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return 19700101;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}
