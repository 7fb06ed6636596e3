/*
 * Reads the machine's clock as local time and writes it in two fixed forms, one to be read and one
 * for file names. Remainders keep each field to its width.
 */
#include "app/local_time.h"

#include <cstdio>
#include <ctime>

namespace semator {

LocalTime LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A time that cannot be converted gives the defaults, midnight on 1 January 1970.
    if (localtime_r(&now, &local) == nullptr) return {};
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DateTimeText(const LocalTime& t, bool withSeconds) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year % 10000, t.month % 100, t.day % 100,
                  t.hour % 100, t.minute % 100);
    std::string result = text;
    if (withSeconds) {
        std::snprintf(text, sizeof text, ":%02d", t.second % 100);
        result += text;
    }
    return result;
}

std::string FileStamp(const LocalTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                  t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

}  // namespace semator
