// The database connection: opening the database and the database error box.
#include <cstdio>

#include "db/records.h"
#include "db/requests.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

int DbError(HWND hWnd, int32_t status, const char* unit, unsigned line) {
    char text[512];
    std::snprintf(
        text, sizeof text,
        "Error Code:        %d\nExtended Code:     %d\n\nSource File Name:  %s\nLine Number:       %u\n\n"
        "Contact Technical Support\n",
        db::ResultStatus(status), db::ResultExtended(status), unit, line);
    return MessageBox(hWnd, text, "Database Error", MB_OK | MB_ICONEXCLAMATION);
}

int InitDatabase(HWND hWnd) {
    int32_t status = DbOpen(hWnd, S.dbdPath, db::kSchemaFile, &S.hDb);
    if (status != 0) {
        DbError(hWnd, status, "quvrix2", 67);
        return 0;
    }
    status = XDbRecordGetFirst(S.hDb, db::kSetup, db::kKeyNextNumber, &S.setup, db::kSetupSize);
    // Only a plain "nothing found" means a new database; a 5 with an
    // extended code is a failure like any other.
    if (status == db::kStatusNotFound) {
        S.setup.lNextNbr = db::kFirstPersonNumber;
        status = XDbRecordAdd(S.hDb, db::kSetup, &S.setup, db::kSetupSize);
        MessageBox(S.hWndTOP, S.dbdPath, "Creating New Database", MB_OK);
        std::snprintf(S.quvPrSystem, sizeof S.quvPrSystem, "%s", "No System Name");
    }
    if (status != 0) {
        DbError(hWnd, status, "quvrix2", 87);
        DbClose(S.hDb);
        MessageBox(S.hWndTOP, "An error has occured opening the DataBase", "Error", MB_OK);
        return 0;
    }
    return 1;
}

}  // namespace quv
