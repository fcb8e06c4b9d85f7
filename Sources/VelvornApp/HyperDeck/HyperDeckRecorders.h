#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>

#include <vector>

namespace velvorn {

class DeviceList;
class HyperDeckSession;

// What the recorder page needs of the application state: its recorder entries, the
// occasion shared by all of them, and recording on all of them at once. The application
// state owns the sessions; the page only reads and commands them.
class HyperDeckRecorders : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The recorder sessions in list order.
    virtual std::vector<HyperDeckSession*> hyperDecks() const = 0;
    // The same entries with the selected one, for the device tabs.
    virtual DeviceList& deviceList() = 0;
    // Adds a real recorder with an empty address, names and short label.
    virtual void addHyperDeck() = 0;

    // The recording occasion; every assignment stores the device list.
    virtual QString occasion() const = 0;
    virtual void setOccasion(const QString& occasion) = 0;

    // Record on, or stop, every recorder connected when its turn comes, one after another;
    // failures end as the sessions' error texts.
    virtual QCoro::Task<void> startAllRecordings() = 0;
    virtual QCoro::Task<void> stopAllRecordings() = 0;

    // The session with this id, or none.
    HyperDeckSession* hyperDeck(const QUuid& id) const;

signals:
    // After a change of the list of recorders.
    void hyperDecksChanged();
    void occasionChanged();
};

} // namespace velvorn
