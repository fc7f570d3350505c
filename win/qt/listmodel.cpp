#include "win/qt/listmodel.h"

#include <string>

#include "win/user.h"

namespace win::qt {

namespace {

// Single changes pass straight to the views (they keep their scroll
// position); more than this many in one pass become one reset.
constexpr int kFoldAfter = 32;

}  // namespace

ListModel::ListModel(HWND hwnd, bool combo, QObject* parent)
    : QAbstractListModel(parent), hwnd_(hwnd), combo_(combo) {
    count_ = CoreCount();
}

int ListModel::CoreCount() const {
    if (hwnd_ == nullptr) return 0;
    auto n = static_cast<int>(SendMessage(hwnd_, combo_ ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    return n < 0 ? 0 : n;
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || hwnd_ == nullptr) return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const auto row = static_cast<WPARAM>(index.row());
    const LRESULT len = SendMessage(hwnd_, combo_ ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, row, 0);
    if (len < 0) return {};  // a row the core no longer has (a reset is pending)
    std::string text(static_cast<size_t>(len) + 1, '\0');
    SendMessage(hwnd_, combo_ ? CB_GETLBTEXT : LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(len));
}

bool ListModel::Fold() {
    if (resetPending_) return true;
    if (!passScheduled_) {
        passScheduled_ = true;
        // Runs when the event loop gets back to queued calls; dropped if
        // the model is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                passScheduled_ = false;
                changesThisPass_ = 0;
                Flush();
            },
            Qt::QueuedConnection);
    }
    if (++changesThisPass_ <= kFoldAfter) return false;
    resetPending_ = true;
    return true;
}

void ListModel::Inserted(int index, int count) {
    if (count <= 0 || Fold()) return;
    if (index < 0 || index > count_ || count_ + count != CoreCount()) {
        Reset();
        return;
    }
    beginInsertRows(QModelIndex(), index, index + count - 1);
    count_ += count;
    endInsertRows();
}

void ListModel::Removed(int index) {
    if (Fold()) return;
    if (index < 0 || index >= count_ || count_ - 1 != CoreCount()) {
        Reset();
        return;
    }
    beginRemoveRows(QModelIndex(), index, index);
    --count_;
    endRemoveRows();
}

void ListModel::Reset() {
    resetPending_ = false;
    beginResetModel();
    count_ = CoreCount();
    endResetModel();
}

void ListModel::Flush() {
    if (!resetPending_) return;
    Reset();
    if (afterReset_) afterReset_();
}

void ListModel::Detach() {
    hwnd_ = nullptr;
    afterReset_ = nullptr;
    Reset();
}

}  // namespace win::qt
