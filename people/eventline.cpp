// Event list lines, finding an event again by its line, and amounts as typed.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "people/people.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "zumlink/zumlink.h"

namespace quv {

// FindEventByLine compares against this same text, so list lines and lookups depend on one format.
// snprintf cuts the line to size.
void FormatEventLine(const db::Detail& d, char* buf, size_t size) {
    std::snprintf(buf, size, "%s/%s/%s %s:%s %s - %s", d.szMonth, d.szDay, d.szYear, d.szHour, d.szMinute,
                  d.szMeridiem, d.szDesc);
}

// Leading blanks are skipped by strtod and trailing blanks are allowed. No number, other trailing
// text, or an infinite or NaN value gives 0. For example, "12.5 " gives 12.5 and "12x" gives 0.
double ParseAmount(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) return 0;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || !std::isfinite(value)) return 0;
    return value;
}

// On a match S.detail holds that event and 0 is returned. Any non-zero status, including running
// off the end without a match, is reported at lineFirst or lineNext and returned.
int32_t FindEventByLine(const char* line, const char* unit, unsigned lineFirst, unsigned lineNext) {
    // A formatted event longer than 127 characters is cut here and then compared in its cut form.
    char text[128];
    int32_t status = XDbSetGetFirst(S.hDb, db::kNameFile, db::kDetail, &S.detail, db::kDetailSize);
    if (status != 0) {
        DbError(S.hWndTOP, status, unit, lineFirst);
        return status;
    }
    for (;;) {
        FormatEventLine(S.detail, text, sizeof text);
        if (strcasecmp(text, line) == 0) return 0;
        status = XDbSetGetNext(S.hDb, db::kNameFile, db::kDetail, &S.detail, db::kDetailSize);
        if (status != 0) {
            DbError(S.hWndTOP, status, unit, lineNext);
            return status;
        }
    }
}

}  // namespace quv
