/*
 * Keeps a list's place across a refresh. QueryRows lets a QSqlQuery be used as PositionedRows,
 * reading a given row by seeking to it and then seeking back, so the caller's current row is left
 * alone. remember_position stores a note in core.store.positions, found by the rows pointer,
 * holding the key of the current row and of the row after it. restore_position takes the note out,
 * searches the rows one by one for the key and then for the next row's key, and positions the
 * list.
 */
#include "core/store/positions.h"

#include <algorithm>

#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

int QueryRows::row_count() {
    const int here = q_.at();
    // last() moves to the final row, whose index plus 1 is the count. An empty result gives 0, and
    // the original position is restored either way.
    if (!q_.last()) {
        q_.seek(here);
        return 0;
    }
    const int n = q_.at() + 1;
    q_.seek(here);  // a negative index puts it back before the first row
    return n;
}

QVariant QueryRows::value(int row, const QString& key) {
    const int here = q_.at();
    // The query seeks only when a different row is asked for. A failed seek gives an empty
    // QVariant.
    if (here != row && !q_.seek(row)) return QVariant();
    QVariant v = q_.value(key);
    if (here != row) q_.seek(here);
    return v;
}

namespace {
// The number of rows stepped past the found row, so that rows below it stay in view.
constexpr int kRowsShownBelow = 9;

int find_row(PositionedRows& rows, int count, const QString& key, const QVariant& wanted) {
    for (int r = 0; r < count; ++r)
        if (rows.value(r, key) == wanted) return r;
    return -1;
}
}  // namespace

void remember_position(Core& core, PositionedRows* rows, const QString& key) {
    if (!rows || !rows->is_open()) return;
    const int row = rows->current_row();
    if (row < 0) return;
    PositionNote note;
    note.owner = rows;
    note.key_value = rows->value(row, key);
    // has_next is set only when a following row exists, and only then does restore_position try
    // that key.
    if (row + 1 < rows->row_count()) {
        note.has_next = true;
        note.next_value = rows->value(row + 1, key);
    }
    auto& notes = core.store.positions;
    // A note for the same rows object is replaced first, so remembering twice uses one slot. Only
    // after that is a free slot taken.
    for (int i = 0; i < kPositionSlots; ++i) {
        if (notes[i].owner == rows) {
            trace(QStringLiteral("updating array entry ") + QString::number(i));
            notes[i] = note;
            return;
        }
    }
    for (int i = 0; i < kPositionSlots; ++i) {
        if (!notes[i].owner) {
            trace(QStringLiteral("adding new array entry ") + QString::number(i));
            notes[i] = note;
            return;
        }
    }
    program_error(QStringLiteral("core.posna_push array is full"));
}

bool restore_position(Core& core, PositionedRows* rows, const QString& key) {
    if (!rows) {
        program_error(QStringLiteral("core.b_popposn nil dataset"));
        return false;
    }
    PositionNote note;
    // The slot is cleared as it is read, so a second restore with no new remember finds no note
    // and returns false.
    for (auto& slot : core.store.positions) {
        if (slot.owner == rows) {
            note = slot;
            slot = PositionNote{};
            break;
        }
    }
    if (!note.owner) {
        trace(QStringLiteral("core.posna_pop popping unpushed posn ") + rows->owner_name() + QStringLiteral(".") +
              rows->query_name());
        return false;
    }
    if (!rows->is_open()) return false;
    const int count = rows->row_count();
    // Each value call seeks, so the search costs one seek per row, up to count.
    int found = find_row(*rows, count, key, note.key_value);
    if (found < 0) {
        flash_notice(QStringLiteral("positioning at next"));
        if (note.has_next) found = find_row(*rows, count, key, note.next_value);
    }
    if (found < 0) {
        // the walk ended past the last row
        if (count > 0) rows->move_to(count - 1);
        return false;
    }
    // step down a few rows and back, so that the grid shows rows below the found one
    rows->move_to(std::min(found + kRowsShownBelow, count - 1));
    rows->move_to(found);
    return true;
}

}  // namespace mintor
