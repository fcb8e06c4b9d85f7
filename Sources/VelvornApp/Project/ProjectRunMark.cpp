/*
 * Keeps the mark as a dynamic property on the session object itself; begin checks it before
 * setting it, and end belongs only after a begin that returned true.
 */
#include "Project/ProjectRunMark.h"

#include <QObject>
#include <QVariant>

namespace velvorn::ProjectRunMark {

namespace {
constexpr const char* property = "velvornProjectRunning";
}

bool isRunning(const QObject& session) { return session.property(property).toBool(); }

bool begin(QObject& session)
{
    if (isRunning(session))
        return false;
    session.setProperty(property, true);
    return true;
}

// Setting an invalid QVariant removes a dynamic property, so isRunning reads false again.
void end(QObject& session) { session.setProperty(property, QVariant()); }

} // namespace velvorn::ProjectRunMark
