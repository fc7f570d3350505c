// Comment storage: a comment text of up to 1024 bytes as up to four chunk
// records of 256 bytes, members of the owner's set with "message".
//
//   gFile    1 the current event's comment (owner "detail"),
//            2 the current person's (owner "namefile")
//   gAction  1 save, 2 load
//   gDisplay load: 1 also sets the window's text; person save: 1 takes the
//            text already in szBigBuff instead of the window's
//
// The owner is the database's current record of the owner type.
#include <algorithm>
#include <cstring>

#include "people/people.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

namespace {

constexpr size_t kChunk = 256;
constexpr int kChunks = 4;

db::Message& Chunk() {
    return *reinterpret_cast<db::Message*>(S.message);
}

void BuildChunk(int n, size_t length) {
    std::memset(S.message, 0, sizeof S.message);
    Chunk().lSeq = n;
    const size_t from = static_cast<size_t>(n - 1) * kChunk;
    if (length > from) std::memcpy(Chunk().szText, S.szBigBuff + from, std::min(kChunk, length - from));
}

void Load(HWND hWnd, const char* owner) {
    std::memset(S.szBigBuff, 0, sizeof S.szBigBuff);
    if (XDbSetGetFirst(S.hDb, owner, db::kMessage, S.message, db::kMessageSize) == 0) {
        std::memcpy(S.szBigBuff, Chunk().szText, kChunk);
        for (int n = 2; n <= kChunks; ++n) {
            if (XDbSetGetNext(S.hDb, owner, db::kMessage, S.message, db::kMessageSize) != 0) break;
            std::memcpy(S.szBigBuff + std::strlen(S.szBigBuff), Chunk().szText, kChunk);
        }
    }
    if (S.gDisplay == 1) SetWindowText(hWnd, S.szBigBuff);
}

void Save(HWND hWnd, const char* owner, bool person) {
    size_t length;
    if (person && S.gDisplay == 1) {
        length = std::strlen(S.szBigBuff);
    } else {
        std::memset(S.szBigBuff, 0, sizeof S.szBigBuff);
        GetWindowText(hWnd, S.szBigBuff, sizeof S.szBigBuff);
        length = std::strlen(S.szBigBuff);
    }
    // Four chunks hold the whole comment; a longer text keeps its first 1024 bytes.
    length = std::min(length, kChunk * kChunks);

    const unsigned base = person ? 120 : 0;  // person sites lie 120 lines after the event's
    int32_t status = XDbSetGetFirst(S.hDb, owner, db::kMessage, S.message, db::kMessageSize);
    const bool first = status == 0;
    BuildChunk(1, length);
    if (!first) {
        status = XDbRecordAdd(S.hDb, db::kMessage, S.message, db::kMessageSize);
        if (status != 0) DbError(S.hWndTOP, status, "msgsave", base + 96);
        status = DbSetAdd(S.hDb, owner, db::kMessage);
        if (status != 0) DbError(S.hWndTOP, status, "msgsave", base + 101);
    } else {
        status = XDbRecordUpdate(S.hDb, db::kMessage, S.message, db::kMessageSize);
        if (status != 0) DbError(S.hWndTOP, status, "msgsave", base + 110);
    }

    for (int n = 2; n <= kChunks; ++n) {
        const bool read = XDbSetGetNext(S.hDb, owner, db::kMessage, S.message, db::kMessageSize) == 0;
        BuildChunk(n, length);
        const bool needed = length > static_cast<size_t>(n - 1) * kChunk;
        if (read && needed) {
            status = XDbRecordUpdate(S.hDb, db::kMessage, S.message, db::kMessageSize);
            if (status != 0) DbError(S.hWndTOP, status, "msgsave", base + 147);
        } else if (read) {
            DbSetDelete(S.hDb, owner, db::kMessage);
            DbRecordDelete(S.hDb, db::kMessage);
        } else if (needed) {
            status = XDbRecordAdd(S.hDb, db::kMessage, S.message, db::kMessageSize);
            if (status != 0) DbError(S.hWndTOP, status, "msgsave", base + 130);
            status = DbSetAdd(S.hDb, owner, db::kMessage);
            if (status != 0) DbError(S.hWndTOP, status, "msgsave", base + 135);
        }
    }
}

}  // namespace

void MsgSave(HWND hWnd) {
    const char* owner = S.gFile == 1 ? db::kDetail : S.gFile == 2 ? db::kNameFile : nullptr;
    if (owner == nullptr) return;
    if (S.gAction == 1) {
        Save(hWnd, owner, S.gFile == 2);
    } else if (S.gAction == 2) {
        Load(hWnd, owner);
    }
}

}  // namespace quv
