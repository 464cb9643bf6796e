#pragma once
// Calendar dates as whole numbers YYYYMMDD (20240603 for 3 June 2024), for the
// level of the day: the date of today on this machine's clock, in its time
// zone (the player's midnight), or the one the environment variable
// TORVANE_DATE names, so that tests and players can ask for another day.

#include <string>

constexpr const char* kDateVariable = "TORVANE_DATE";

// Whether text is eight digits that name a real day of the Gregorian calendar
// from the year 1900 to 9999 (so "20230229" is none); date receives it.
bool ParseDate(const std::string& text, int& date);

// Days from 1 January 1970 (0) to a date, negative before it.
long DayNumber(int date);

// The day of the week of a date: 0 Monday to 6 Sunday.
int Weekday(int date);

// The date of today: TORVANE_DATE when it holds a date (ParseDate), else the
// local calendar date of the system clock.
int TodayDate();
