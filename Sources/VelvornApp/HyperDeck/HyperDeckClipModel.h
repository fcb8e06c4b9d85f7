#pragma once

#include "HyperDeck/HyperDeckModels.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace velvorn {

// The recorder's clip list as a list model, so that the view builds only the rows it
// shows. Knows which clip is the current one.
class HyperDeckClipModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { clipIdRole = Qt::UserRole + 1, durationRole, currentRole };

    using QAbstractListModel::QAbstractListModel;

    // Takes the clips and the current clip; only what changed is announced.
    void show(const HyperDeckClipList& clips, std::optional<std::int64_t> currentClipId);

    HyperDeckClip clip(int row) const { return m_clips[std::size_t(row)]; }
    bool isCurrent(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // The row of the clip with this id, or -1.
    int rowOf(std::optional<std::int64_t> clipId) const;

    HyperDeckClipList m_clips; // shares the snapshot's list
    std::optional<std::int64_t> m_current;
};

} // namespace velvorn
