// The lines of a list box or drop-down combo box as a Qt model. The lines
// stay in the core; the model reads a line's text when a view asks for it,
// so only the visible lines are ever read.
//
// The model follows the core's changes through Inserted/Removed/Reset. A
// burst of changes within one pass of the event loop (a list being filled)
// is folded into one model reset at the end of the pass: views then lay out
// once instead of once per line. Flush() applies a pending reset at once;
// call it before using row numbers of the core.
#pragma once

#include <QAbstractListModel>
#include <functional>

#include "win/windef.h"

namespace win::qt {

class ListModel final : public QAbstractListModel {
  public:
    // `combo`: the lines are read with the combo box messages.
    ListModel(HWND hwnd, bool combo, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void Inserted(int index, int count);
    void Removed(int index);
    void Reset();
    void Flush();
    // The window is gone: the model shows nothing from now on.
    void Detach();
    // Called after a deferred reset was applied (to restore the view's
    // selection and position).
    void SetAfterReset(std::function<void()> fn) { afterReset_ = std::move(fn); }

  private:
    int CoreCount() const;
    // Counts one change in this pass; true when the change should be folded
    // into a deferred reset.
    bool Fold();

    HWND hwnd_;
    bool combo_;
    std::function<void()> afterReset_;
    int count_ = 0;
    int changesThisPass_ = 0;
    bool passScheduled_ = false;
    bool resetPending_ = false;
};

}  // namespace win::qt
