#pragma once
// The local date and time of the machine, for the shift of the day and the names and lines of
// the files the program keeps.

#include <string>

namespace semator {

struct LocalTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

LocalTime LocalTimeNow();
// "2025-03-07 09:31:12", or without the seconds "2025-03-07 09:31".
std::string DateTimeText(const LocalTime& t, bool withSeconds);
// "20250307-093112", for names that sort by age.
std::string FileStamp(const LocalTime& t);

}  // namespace semator
