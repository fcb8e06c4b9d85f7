#pragma once

#include <initializer_list>

class QObject;
class QWidget;

namespace velvorn {

// A page holds the session it shows by reference, and it may be let go a moment after the
// session (deleted later, say). Once `session` is gone, `page` goes out of sight (so that it
// neither paints nor takes a click), and neither it nor any part of it hears `sources` (the
// window's language, a list of names) any more: nothing it would run then reads the session.
// What the session itself sends ends with it anyway.
void hearWhileSessionLives(QWidget& page, const QObject& session, std::initializer_list<const QObject*> sources);

} // namespace velvorn
