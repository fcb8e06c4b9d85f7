/*
 * Holds the clip list and the id of the current clip for the view. When the clips differ, show
 * resets the whole model; when only the current clip changed, it announces just the rows
 * concerned, so scroll position and current index survive.
 */
#include "HyperDeck/HyperDeckClipModel.h"

namespace velvorn {

void HyperDeckClipModel::show(const HyperDeckClipList& clips, std::optional<std::int64_t> currentClipId)
{
    if (clips != m_clips) {
        beginResetModel();
        m_clips = clips;
        m_current = currentClipId;
        endResetModel();
        return;
    }
    if (currentClipId == m_current)
        return;
    // The old row must be looked up before m_current is overwritten. A move from row 2 to row 5
    // announces both; -1, for no clip or an id not in the list, is skipped.
    const int before = rowOf(m_current);
    m_current = currentClipId;
    for (const int row : {before, rowOf(m_current)}) {
        if (row >= 0)
            emit dataChanged(index(row), index(row));
    }
}

bool HyperDeckClipModel::isCurrent(int row) const
{
    return m_current && row >= 0 && std::size_t(row) < m_clips.size() && m_clips.id(std::size_t(row)) == *m_current;
}

int HyperDeckClipModel::rowOf(std::optional<std::int64_t> clipId) const
{
    if (!clipId)
        return -1;
    for (std::size_t row = 0; row < m_clips.size(); ++row) {
        if (m_clips.id(row) == *clipId)
            return int(row);
    }
    return -1;
}

int HyperDeckClipModel::rowCount(const QModelIndex& parent) const
{
    // Rows of a list have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_clips.size());
}

QVariant HyperDeckClipModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = std::size_t(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m_clips.name(row).toString();
    case clipIdRole:
        return QVariant::fromValue<qlonglong>(m_clips.id(row));
    case durationRole:
        return m_clips.durationTimecode(row).toString();
    case currentRole:
        return isCurrent(index.row());
    default:
        return {};
    }
}

} // namespace velvorn
